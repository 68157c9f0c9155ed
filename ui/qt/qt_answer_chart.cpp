/*
 * Paints a chart whose geometry has already been worked out in pixels. The widget keeps just the
 * counts and has the chart laid out again at each paint, so a resize needs no extra handling,
 * while the painting function works on whatever painter and size it is given.
 */
#include "ui/qt/qt_answer_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

namespace ombrivote {

namespace {

QRect ToQt(const chart::PixelRect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

QFont ChartFont(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

void PaintAnswerChart(QPainter& painter, const chart::AnswerChart& chart, int width, int height)
{
    // Pen, brush, font and render hint are changed below; the matching restore gives the caller's
    // painter back as it was.
    painter.save();
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.fillRect(ToQt(chart.baseline), Qt::black);

    for (const chart::ChartBar& bar : chart.bars) {
        const QRect place = ToQt(bar.bar);
        // A bar of no height gets no fill or outline, but its label and letter are still drawn.
        if (place.height() > 0) {
            painter.fillRect(place, QColor(bar.colour.red, bar.colour.green, bar.colour.blue));
            if (bar.fill == chart::BarFill::Hatched) {
                // The pattern brush paints just its lines, so the bar's colour shows between them.
                painter.fillRect(place, QBrush(Qt::black, Qt::BDiagPattern));
            }
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            // The outline lies on the bar's edge pixels, so that the bar
            // keeps its length.
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        }
        // Set again because the tick of the bar before may have left a wide pen.
        painter.setPen(Qt::black);
        painter.setFont(ChartFont(chart.textHeight, false));
        painter.drawText(ToQt(bar.labelBox), Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(bar.label));
        painter.setFont(ChartFont(chart.textHeight, true));
        painter.drawText(ToQt(bar.letterBox), Qt::AlignCenter, QString(QChar(bar.letter)));
        if (bar.tickWidth > 0) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::black, bar.tickWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QPoint points[] = {
                {bar.tick[0].x, bar.tick[0].y}, {bar.tick[1].x, bar.tick[1].y}, {bar.tick[2].x, bar.tick[2].y}};
            painter.drawPolyline(points, 3);
        }
    }
    painter.restore();
}

QtAnswerChart::QtAnswerChart(QWidget* parent) : QWidget(parent)
{
    // Qt then does not clear the background first, so the painting must cover the whole widget, as
    // the white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QtAnswerChart::SetCounts(const chart::ChartCounts& counts)
{
    m_counts = counts;
    // Schedules a repaint and does not draw at once, so several changes in a row can end in one
    // paint.
    update();
}

void QtAnswerChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintAnswerChart(painter, chart::LayOutChart(m_counts, width(), height()), width(), height());
}

}  // namespace ombrivote
