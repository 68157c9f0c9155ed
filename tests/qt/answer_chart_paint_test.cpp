// The answer chart as Qt draws it, read back from an image: the shared
// scenarios (tests/bindings/answer_chart_scenarios.h).
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/bindings/answer_chart_scenarios.h"
#include "ui/framework/answer_chart.h"
#include "ui/qt/qt_answer_chart.h"

namespace ombrivote {
namespace {

class QtChartDriver final : public testing::bindings::AnswerChartDriver {
public:
    void Paint(const chart::ChartCounts& counts, int width, int height) override
    {
        m_image = QImage(width, height, QImage::Format_RGB32);
        m_image.fill(Qt::red);
        QPainter painter(&m_image);
        PaintAnswerChart(painter, chart::LayOutChart(counts, width, height), width, height);
    }
    std::uint32_t Pixel(int x, int y) const override { return m_image.pixel(x, y) & 0xFFFFFFu; }

private:
    QImage m_image;
};

OMBRIVOTE_RUN_SCENARIOS(Qt, AnswerChartPaint, QtChartDriver, testing::bindings::AnswerChartScenarios,
                        testing::bindings::AnswerChartToolkitOnly)

}  // namespace
}  // namespace ombrivote
