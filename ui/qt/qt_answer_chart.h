// Draws the answer chart (ui/framework/answer_chart.h) with QPainter: white ground,
// the bars in their colours with a black outline, the correct ones hatched
// and ticked, counts and shares above the bars, letters below.
#pragma once

#include <QWidget>

#include "ui/framework/answer_chart.h"

class QPainter;

namespace ombrivote {

void PaintAnswerChart(QPainter& painter, const chart::AnswerChart& chart, int width, int height);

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
};

}  // namespace ombrivote
