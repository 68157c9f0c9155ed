// Draws the answer chart (ui/framework/answer_chart.h) with QPainter: white ground,
// the bars in their colours with a black outline, the correct ones hatched
// and ticked, counts and shares above the bars, letters and the options'
// texts below; or, for a chart given as a sheet, the question and its
// options (ui/question_sheet.h).
#pragma once

#include <array>
#include <string>

#include <QImage>
#include <QWidget>

#include "ui/framework/answer_chart.h"
#include "ui/framework/question_sheet.h"

class QPainter;

namespace ombrivote {

void PaintAnswerChart(QPainter& painter, const chart::AnswerChart& chart, int width, int height);
void PaintQuestionSheet(QPainter& painter, const chart::QuestionSheet& sheet, int width, int height);

// Widths of texts in the fonts that the chart and the sheet are drawn in.
fit::Measure QtTextMeasure();

// The question's sheet drawn once into an image and copied from it at every
// redraw until the question, its options or the size change: the votes that
// come in while the sheet is shown change nothing of it, and large type is
// slow to draw.
class QtSheetPainter {
public:
    void Paint(QPainter& painter, const chart::ChartCounts& counts, int width, int height);

private:
    QImage m_image;
    std::string m_question;
    std::array<std::string, chart::Answers> m_options;
};

// A control that shows the chart of its counts, laid out anew for its size.
class QtAnswerChart : public QWidget {
public:
    explicit QtAnswerChart(QWidget* parent = nullptr);

    void SetCounts(const chart::ChartCounts& counts);
    const chart::ChartCounts& Counts() const { return m_counts; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    chart::ChartCounts m_counts;
    QtSheetPainter m_sheet;
};

}  // namespace ombrivote
