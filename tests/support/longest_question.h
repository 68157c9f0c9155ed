// The longest question the projector is made for: a text of about 400
// characters and six options of about 120 each, in words of every length,
// and checks of a sheet laid out for it that hold for any toolkit.
#pragma once

#include <string>
#include <string_view>

#include "ui/framework/answer_chart.h"
#include "ui/lesson/projector_behaviour.h"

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
    chart::ChartCounts counts;
    counts.votes = {7, 3, 12, 0, 5, 1};
    counts.correct = 0b100;
    counts.question = Words("Which", 400);
    for (int k = 0; k < chart::Answers; ++k)
        counts.options[k] = Words(std::string(1, static_cast<char>('P' + k)), 120);
    return counts;
}

// The chart's areas of a 1024 x 768 projector and of a 4K one.
struct ChartArea {
    int width, height;
};
inline constexpr ChartArea ProjectorChartAreas[] = {{1024, 574}, {3840, 1616}};

// The longest question with its answer revealed (C) and D without a text,
// as the chart shows it once the results are.
inline chart::ChartCounts LongestQuestionRevealed()
{
    chart::ChartCounts counts = LongestQuestion();
    counts.options[3] = "";
    counts.revealed = true;
    return counts;
}

// What the redraw benchmarks draw: the bars alone, the bars labelled with
// the options' texts, the question as a sheet.
struct RedrawDrawing {
    const char* what;
    bool texts, sheet;
};
inline constexpr RedrawDrawing RedrawDrawings[] = {
    {"chart", false, false}, {"chart, options' texts", true, false}, {"longest question", true, true}};

// The counts of the k-th redraw of a benchmark: the votes and key change,
// with or without the longest question's texts, as a sheet or not.
inline chart::ChartCounts RedrawCounts(int k, bool texts, bool sheet)
{
    chart::ChartCounts counts = texts ? LongestQuestion() : chart::ChartCounts{};
    counts.votes = {k % 31, 300 - k, k / 2, 7, k % 5, 1};
    counts.correct = 0b100010;
    counts.sheet = sheet;
    return counts;
}

// Question 12, the longest, open on the projector.
inline ProjectorPicture LongestQuestionPicture()
{
    const chart::ChartCounts longest = LongestQuestion();
    ProjectorPicture picture;
    picture.question = 12;
    picture.open = picture.opened = true;
    picture.text = longest.question;
    picture.options = longest.options;
    return picture;
}

}  // namespace ombrivote::testing
