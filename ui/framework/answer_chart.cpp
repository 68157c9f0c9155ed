#include "ui/framework/answer_chart.h"

#include <algorithm>

#include "classroom/answer_palette.h"

namespace ombrivote::chart {

namespace {

// Whole per cents of `total`, each rounded to the nearest (a half up), so
// that equal counts always show equal shares; the shares may then add up
// to 99 or 101.
std::array<int, Answers> SharesOf(const std::array<int, Answers>& votes, int total)
{
    std::array<int, Answers> shares{};
    if (total <= 0) {
        return shares;
    }
    for (int k = 0; k < Answers; ++k) {
        shares[k] = static_cast<int>((200LL * votes[k] + total) / (2LL * total));
    }
    return shares;
}

// A wrong answer's bar once the answer is revealed: its colour, mostly
// white.
Rgb Dimmed(Rgb colour)
{
    const auto dim = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) * 3 / 4); };
    return {dim(colour.red), dim(colour.green), dim(colour.blue)};
}

bool HasOptionTexts(const ChartCounts& counts)
{
    return std::any_of(counts.options.begin(), counts.options.end(), [](const std::string& t) { return !t.empty(); });
}

// A correct answer's text is bold once the answer is revealed.
bool OptionBold(const ChartCounts& counts, int k)
{
    return counts.revealed && ((counts.correct >> k) & 1);
}

int OptionLineHeight(int pixels)
{
    return pixels * 5 / 4;
}

// The options' texts, each wrapped to `width` in the largest type from a
// half to three quarters of the chart's that takes no option beyond
// OptionLines lines; cut where even the smallest does not do.
std::array<std::vector<std::string>, Answers> OptionTexts(const ChartCounts& counts, int textHeight, int width,
                                                          const fit::Measure& measure, int& pixels)
{
    const auto wrapped = [&](int size) {
        std::array<std::vector<std::string>, Answers> lines;
        for (int k = 0; k < Answers; ++k)
            lines[k] = fit::Wrap(counts.options[k], width, size, OptionBold(counts, k), measure);
        return lines;
    };
    pixels = fit::LargestFitting(std::max(12, textHeight / 2), std::max(12, textHeight * 3 / 4), [&](int size) {
        const auto lines = wrapped(size);
        return std::all_of(lines.begin(), lines.end(), [](const auto& l) { return l.size() <= OptionLines; });
    });
    auto lines = wrapped(pixels);
    for (int k = 0; k < Answers; ++k)
        lines[k] = fit::CutTo(std::move(lines[k]), OptionLines, width, pixels, OptionBold(counts, k), measure);
    return lines;
}

}  // namespace

const std::array<Rgb, Answers>& AnswerColours()
{
    static const std::array<Rgb, Answers> colours = [] {
        std::array<Rgb, Answers> rgb{};
        for (int k = 0; k < Answers; ++k)
            rgb[k] = {classroom::AnswerPalette[k].red, classroom::AnswerPalette[k].green,
                      classroom::AnswerPalette[k].blue};
        return rgb;
    }();
    return colours;
}

AnswerChart LayOutChart(const ChartCounts& counts, int width, int height)
{
    return LayOutChart(counts, width, height, nullptr);
}

AnswerChart LayOutChart(const ChartCounts& counts, int width, int height, const fit::Measure& measure)
{
    width = std::max(width, 0);
    height = std::max(height, 0);

    AnswerChart chart;
    for (int k = 0; k < Answers; ++k) {
        chart.answers += std::max(counts.votes[k], 0);
    }
    // A label such as "30 (100%)" is about six text heights wide.
    chart.textHeight = std::clamp(std::min(height / 12, width / (Answers * 6)), 12, 160);

    const int margin = chart.textHeight / 2;
    const int textRow = chart.textHeight * 3 / 2;
    const int axis = std::max(1, chart.textHeight / 16);
    const int slotsLeft = margin;
    const int slotWidth = std::max(0, (width - 2 * margin) / Answers);
    int optionPixels = 0;
    std::array<std::vector<std::string>, Answers> options;
    std::size_t optionRows = 0;
    if (measure && HasOptionTexts(counts)) {
        options = OptionTexts(counts, chart.textHeight, std::max(1, slotWidth - margin / 2), measure, optionPixels);
        for (const auto& lines : options)
            optionRows = std::max(optionRows, lines.size());
    }
    const int optionsHeight = static_cast<int>(optionRows) * OptionLineHeight(optionPixels);
    const int letterTop = std::max(0, height - margin - textRow - optionsHeight);
    const int axisTop = std::max(0, letterTop - axis);
    const int barsTop = std::min(axisTop, margin + textRow);
    const int barsHeight = axisTop - barsTop;
    chart.baseline = {slotsLeft, axisTop, slotWidth * Answers, axis};

    int most = 0;
    for (int k = 0; k < Answers; ++k) {
        most = std::max(most, counts.votes[k]);
    }
    const std::array<int, Answers> shares = SharesOf(counts.votes, chart.answers);

    for (int k = 0; k < Answers; ++k) {
        ChartBar& bar = chart.bars[k];
        const int count = std::max(counts.votes[k], 0);
        bar.letter = static_cast<char>('A' + k);
        bar.count = count;
        bar.percent = shares[k];
        bar.label = std::to_string(count) + " (" + std::to_string(bar.percent) + "%)";
        bar.correct = (counts.correct >> k) & 1;
        bar.colour = counts.revealed && !bar.correct ? Dimmed(AnswerColours()[k]) : AnswerColours()[k];
        bar.fill = bar.correct && !counts.revealed ? BarFill::Hatched : BarFill::Solid;

        const int slotLeft = slotsLeft + k * slotWidth;
        int length = most > 0 ? static_cast<int>((static_cast<long long>(count) * barsHeight + most / 2) / most) : 0;
        if (count > 0) {
            length = std::max(length, std::min(2, barsHeight));  // a single vote still shows
        }
        const int barWidth = slotWidth * 2 / 3;
        bar.bar = {slotLeft + (slotWidth - barWidth) / 2, axisTop - length, barWidth, length};
        bar.labelBox = {slotLeft, std::max(0, bar.bar.top - textRow), slotWidth, std::min(textRow, bar.bar.top)};
        bar.letterBox = {slotLeft, letterTop, slotWidth, std::min(textRow, height - letterTop)};
        for (std::size_t line = 0; line < options[k].size(); ++line) {
            const int lineHeight = OptionLineHeight(optionPixels);
            bar.option.push_back({std::move(options[k][line]), slotLeft,
                                  letterTop + textRow + static_cast<int>(line) * lineHeight, slotWidth, lineHeight,
                                  optionPixels, OptionBold(counts, k), true});
        }

        if (bar.correct) {
            // Right of the centred letter, as high as the letter's body.
            const int x = slotLeft + slotWidth / 2 + chart.textHeight / 2;
            const int size = std::clamp(slotLeft + slotWidth - x, 0, chart.textHeight * 4 / 5);
            const int y = letterTop + (textRow - size) / 2;
            bar.tick = {{{x, y + size / 2}, {x + size / 3, y + size}, {x + size, y}}};
            bar.tickWidth = std::max(2, chart.textHeight / 8);
        }
    }
    return chart;
}

}  // namespace ombrivote::chart
