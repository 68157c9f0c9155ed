/*
 * Wraps, cuts and sizes UTF-8 text using only the widths that a caller's Measure reports. Wrap
 * takes the text one paragraph at a time and feeds its words to a Wrapper, which gathers them into
 * a current line and moves each finished line to its list. CutTo shortens such a list and marks
 * the cut, and LargestFitting searches for a size with whatever test the caller passes. No state
 * outlives a call.
 */
#include "ui/framework/text_fit.h"

#include <algorithm>

#include "protocol/utf8.h"

namespace ombrivote::fit {

namespace {

// The words of one paragraph, split at spaces; runs of spaces give none.
std::vector<std::string_view> Words(std::string_view paragraph)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        const std::size_t end = std::min(paragraph.find(' ', pos), paragraph.size());
        if (end > pos)
            words.push_back(paragraph.substr(pos, end - pos));
        // With no space left, end is the paragraph's size, so this steps past it and ends the
        // loop.
        pos = end + 1;
    }
    return words;
}

struct Wrapper {
    int width;
    int pixels;
    bool bold;
    const Measure& measure;
    std::vector<std::string> lines;
    std::string line;

    bool Fits(std::string_view text) const { return measure(text, pixels, bold) <= width; }

    void End()
    {
        // Empty lines are never stored, so blank paragraphs leave no gap in the result. The clear
        // is needed because a moved-from string has no guaranteed content.
        if (!line.empty())
            lines.push_back(std::move(line));
        line.clear();
    }

    // A word wider than a whole line, in pieces that fit (one character
    // at least each); the last piece starts the next line.
    void Break(std::string_view word)
    {
        std::size_t pos = 0;
        while (pos < word.size()) {
            std::size_t next = pos;
            NextCodePoint(word, next);
            const std::string candidate = line + std::string(word.substr(pos, next - pos));
            // After End the same character is tried again on an empty line, where it is taken even
            // if it is too wide. Without the empty test the loop would never advance.
            if (!line.empty() && !Fits(candidate)) {
                End();
                continue;
            }
            line = candidate;
            pos = next;
        }
    }

    void Add(std::string_view word)
    {
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (Fits(candidate)) {
            line = candidate;
            return;
        }
        End();
        if (Fits(word))
            line = std::string(word);
        else
            Break(word);
    }
};

}  // namespace

std::vector<std::string> Wrap(std::string_view text, int width, int pixels, bool bold, const Measure& measure)
{
    Wrapper wrapper{width, pixels, bold, measure, {}, {}};
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        for (std::string_view word : Words(text.substr(pos, end - pos)))
            wrapper.Add(word);
        wrapper.End();
        pos = end + 1;
    }
    return std::move(wrapper.lines);
}

std::vector<std::string> CutTo(std::vector<std::string> lines, std::size_t most, int width, int pixels, bool bold,
                               const Measure& measure)
{
    if (lines.size() <= most)
        return lines;
    lines.resize(most);
    if (most == 0)
        return lines;
    std::string& last = lines.back();
    const std::string ellipsis = "\u2026";
    // Whole characters come off the end until the line and its ellipsis fit.
    while (!last.empty() && measure(last + ellipsis, pixels, bold) > width) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so no character is
        // split: for "é", bytes C3 A9, both go.
        std::size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80)
            --cut;
        last.resize(cut);
    }
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    last += ellipsis;
    return lines;
}

int LargestFitting(int smallest, int largest, const std::function<bool(int pixels)>& fits)
{
    int low = smallest, high = largest;
    // The smallest size is returned untested, so a caller must be ready for a result that does not
    // fit.
    if (high <= low || !fits(low + 1))
        return low;
    ++low;  // fits
    while (low < high) {
        // Rounded up so that middle is above low and each pass narrows the range. From 10 to 20
        // with 14 the largest that fits, low starts at 11 and the tries are 16, 13, 14, 15.
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

}  // namespace ombrivote::fit
