// Draws the answer chart (ui/framework/answer_chart.h) with GDI, as the Qt binding
// draws it: white ground, the bars in their colours with a black outline,
// the correct ones hatched and ticked, counts and shares above the bars,
// letters and the options' texts below; or, for a chart given as a sheet,
// the question and its options (ui/question_sheet.h). PaintAnswerChartBuffered draws into a memory bitmap first
// and copies it in one BitBlt, so that a chart redrawn several times a
// second does not flicker.
#pragma once

#include <windows.h>

#include "ui/framework/answer_chart.h"
#include "ui/framework/question_sheet.h"

namespace ombrivote::win32 {

void PaintAnswerChart(HDC dc, const chart::AnswerChart& chart, int width, int height);
void PaintQuestionSheet(HDC dc, const chart::QuestionSheet& sheet, int width, int height);

// Widths of texts drawn on `dc` in the fonts of the chart and the sheet;
// `dc` must outlive the measure.
fit::Measure TextMeasure(HDC dc);

// Lays the chart out for `area` and draws it there through a memory
// bitmap. False when the bitmap cannot be made (nothing is drawn).
bool PaintAnswerChartBuffered(HDC dc, const RECT& area, const chart::ChartCounts& counts);

}  // namespace ombrivote::win32
