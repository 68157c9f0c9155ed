/*
 * Paints a laid-out answer chart or question sheet with QPainter, and holds the widget that picks
 * between them. The layout functions get the widget's size and a text measure built on the same
 * fonts as the drawing, so measured and drawn widths agree. A chart is laid out and painted anew
 * at each paint event, while a sheet goes through an image that is kept until its content or size
 * changes.
 */
#include "ui/qt/qt_answer_chart.h"

#include <map>
#include <memory>
#include <utility>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

namespace ombrivote {

namespace {

QRect ToQt(const chart::PixelRect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// Sized in pixels, not points, so that the result does not depend on the screen's dpi. Both
// measuring and drawing take their fonts from here and must go on doing so.
QFont ChartFont(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void DrawLines(QPainter& painter, const std::vector<fit::TextLine>& lines)
{
    painter.setPen(Qt::black);
    for (const fit::TextLine& line : lines) {
        painter.setFont(ChartFont(line.pixels, line.bold));
        painter.drawText(QRect(line.left, line.top, line.width, line.height),
                         (line.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                         QString::fromStdString(line.text));
    }
}

}  // namespace

fit::Measure QtTextMeasure()
{
    // Shared by pointer, so that copies of the returned function use one cache, which lives as
    // long as the last of them.
    auto metrics = std::make_shared<std::map<std::pair<int, bool>, QFontMetrics>>();
    return [metrics](std::string_view text, int pixels, bool bold) {
        auto found = metrics->find({pixels, bold});
        // QFontMetrics has no default constructor, so operator[] cannot be used to fill the map.
        if (found == metrics->end())
            found = metrics->emplace(std::pair{pixels, bold}, QFontMetrics(ChartFont(pixels, bold))).first;
        // The length is passed because a string_view need not end in a null character.
        return found->second.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

void PaintQuestionSheet(QPainter& painter, const chart::QuestionSheet& sheet, int width, int height)
{
    painter.save();
    painter.fillRect(0, 0, width, height, Qt::white);
    DrawLines(painter, sheet.lines);
    painter.restore();
}

void PaintAnswerChart(QPainter& painter, const chart::AnswerChart& chart, int width, int height)
{
    // Pen, brush, font and render hint change below; the caller gets its painter back as it was.
    painter.save();
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.fillRect(ToQt(chart.baseline), Qt::black);

    for (const chart::ChartBar& bar : chart.bars) {
        const QRect place = ToQt(bar.bar);
        // An empty bar gets no fill or outline, but its label and letter are still drawn.
        if (place.height() > 0) {
            painter.fillRect(place, QColor(bar.colour.red, bar.colour.green, bar.colour.blue));
            if (bar.fill == chart::BarFill::Hatched) {
                // A pattern brush paints only its lines, so the bar's colour shows between them.
                painter.fillRect(place, QBrush(Qt::black, Qt::BDiagPattern));
            }
            // A pen of one pixel adds one to each side's length: a bar of 40 by 100 is drawn as a
            // rectangle of 39 by 99 and covers 40 by 100.
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            // The outline lies on the bar's edge pixels, so that the bar
            // keeps its length.
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        }
        painter.setPen(Qt::black);
        painter.setFont(ChartFont(chart.textHeight, false));
        painter.drawText(ToQt(bar.labelBox), Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(bar.label));
        painter.setFont(ChartFont(chart.textHeight, true));
        painter.drawText(ToQt(bar.letterBox), Qt::AlignCenter, QString(QChar(bar.letter)));
        // A width of 0 means no tick.
        if (bar.tickWidth > 0) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::black, bar.tickWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QPoint points[] = {
                {bar.tick[0].x, bar.tick[0].y}, {bar.tick[1].x, bar.tick[1].y}, {bar.tick[2].x, bar.tick[2].y}};
            // One polyline, not two lines, so that the mitre join applies at the middle point.
            painter.drawPolyline(points, 3);
        }
        DrawLines(painter, bar.option);
    }
    painter.restore();
}

void QtSheetPainter::Paint(QPainter& painter, const chart::ChartCounts& counts, int width, int height)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The image is in device pixels: 800 by 450 at a ratio of 1.5 needs 1200 by 675.
    const QSize pixels(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    // Votes are left out of the comparison; whatever else the sheet comes to show must be added to
    // it.
    if (m_image.size() != pixels || m_image.devicePixelRatio() != ratio || m_question != counts.question
        || m_options != counts.options) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before painting, so that the sheet is drawn in the same logical coordinates as the
        // widget.
        m_image.setDevicePixelRatio(ratio);
        m_question = counts.question;
        m_options = counts.options;
        QPainter drawn(&m_image);
        PaintQuestionSheet(drawn, chart::LayOutSheet(counts, width, height, QtTextMeasure()), width, height);
    }
    painter.drawImage(QPoint(0, 0), m_image);
}

QtAnswerChart::QtAnswerChart(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the ground before a paint event, so the painting itself has to cover the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QtAnswerChart::SetCounts(const chart::ChartCounts& counts)
{
    m_counts = counts;
    // Only schedules a repaint; several calls before the next paint event end in one drawing.
    update();
}

void QtAnswerChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_counts.sheet)
        m_sheet.Paint(painter, m_counts, width(), height());
    else
        PaintAnswerChart(painter, chart::LayOutChart(m_counts, width(), height(), QtTextMeasure()), width(), height());
}

}  // namespace ombrivote
