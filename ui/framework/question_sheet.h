// The question as the projector shows it before the results: its text and
// its options A..F with their texts, wrapped and in the largest type that
// lets everything fit the area, down to a size still readable from the back
// of a room; below that size, what does not fit is cut with an ellipsis.
// Computed here once for every toolkit, with the binding's measuring
// function, and drawn line by line as laid out.
#pragma once

#include <vector>

#include "ui/framework/answer_chart.h"
#include "ui/framework/text_fit.h"

namespace ombrivote::chart {

struct QuestionSheet {
    int pixels = 0;                    // the type's height
    std::vector<fit::TextLine> lines;  // the question's lines, then each option's letter and lines
    bool cut = false;                  // it did not fit at the smallest size
};

// The smallest type the sheet uses in an area `height` pixels high.
int SmallestSheetPixels(int height);

// The sheet of counts.question and counts.options in `width` × `height`
// pixels; options without text are left out.
QuestionSheet LayOutSheet(const ChartCounts& counts, int width, int height, const fit::Measure& measure);

}  // namespace ombrivote::chart
