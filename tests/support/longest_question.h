// The longest question the projector is made for: a text of about 400
// characters and six options of about 120 each, in words of every length,
// and checks of a sheet laid out for it that hold for any toolkit.
#pragma once

#include <string>
#include <string_view>

#include "ui/answer_chart.h"

namespace ombrivote::testing {

// About `characters` characters of words, numbered so that a word lost
// or repeated in the layout shows.
inline std::string Words(std::string_view start, std::size_t characters)
{
    static constexpr std::string_view vocabulary[] = {
        "the", "photosynthesis", "of", "a", "chloroplast", "releases", "oxygen", "when", "light", "reaches", "it"};
    std::string text(start);
    for (std::size_t k = 0; text.size() < characters; ++k)
        text += " " + std::string(vocabulary[k % std::size(vocabulary)]) + std::to_string(k);
    return text;
}

inline chart::ChartCounts LongestQuestion()
{
    chart::ChartCounts counts{{7, 3, 12, 0, 5, 1}, 0b100};
    counts.question = Words("Which", 400);
    for (int k = 0; k < chart::Answers; ++k)
        counts.options[k] = Words(std::string(1, static_cast<char>('P' + k)), 120);
    return counts;
}

}  // namespace ombrivote::testing
