#include "ui/framework/question_sheet.h"

#include <algorithm>
#include <string>

namespace ombrivote::chart {

namespace {

int Margin(int height)
{
    return std::max(4, height / 30);
}

int LineHeight(int pixels)
{
    return pixels * 5 / 4;
}

// The sheet at one type size, from the area's top, however high it comes.
struct Drawn {
    std::vector<fit::TextLine> lines;
    int height = 0;
};

Drawn SheetAt(const ChartCounts& counts, int width, int pixels, const fit::Measure& measure)
{
    Drawn drawn;
    const int line = LineHeight(pixels);
    int y = 0;
    for (std::string& text : fit::Wrap(counts.question, width, pixels, false, measure)) {
        drawn.lines.push_back({std::move(text), 0, y, width, line, pixels, false, false});
        y += line;
    }
    // The options' texts start after the widest letter.
    const int letterWidth = measure("W", pixels, true) + pixels;
    bool first = true;
    for (int k = 0; k < Answers; ++k) {
        if (counts.options[k].empty())
            continue;
        y += first ? (y > 0 ? pixels / 2 : 0) : pixels / 4;
        first = false;
        drawn.lines.push_back({std::string(1, static_cast<char>('A' + k)), 0, y, letterWidth, line, pixels, true});
        for (std::string& text : fit::Wrap(counts.options[k], width - letterWidth, pixels, false, measure)) {
            drawn.lines.push_back({std::move(text), letterWidth, y, width - letterWidth, line, pixels, false, false});
            y += line;
        }
    }
    drawn.height = y;
    return drawn;
}

}  // namespace

int SmallestSheetPixels(int height)
{
    return std::max(12, height / 36);
}

QuestionSheet LayOutSheet(const ChartCounts& counts, int width, int height, const fit::Measure& measure)
{
    const int margin = Margin(height);
    const int innerWidth = std::max(1, width - 2 * margin);
    const int innerHeight = std::max(0, height - 2 * margin);
    const int smallest = SmallestSheetPixels(height);
    const int largest = std::max(smallest, height / 9);

    QuestionSheet sheet;
    sheet.pixels = fit::LargestFitting(smallest, largest, [&](int pixels) {
        return SheetAt(counts, innerWidth, pixels, measure).height <= innerHeight;
    });
    Drawn drawn = SheetAt(counts, innerWidth, sheet.pixels, measure);
    sheet.cut = drawn.height > innerHeight;
    // Centred in the area when it fits; otherwise from the top, the lines
    // below the area left out and the last one shown ending in an ellipsis.
    const int top = margin + std::max(0, (innerHeight - drawn.height) / 2);
    for (fit::TextLine& line : drawn.lines) {
        if (line.top + line.height > innerHeight)
            break;
        line.left += margin;
        line.top += top;
        sheet.lines.push_back(std::move(line));
    }
    if (sheet.cut && !sheet.lines.empty()) {
        fit::TextLine& last = sheet.lines.back();
        last.text = fit::CutTo({last.text, {}}, 1, last.width, last.pixels, last.bold, measure).front();
    }
    return sheet;
}

}  // namespace ombrivote::chart
