// The application's style, drawing every control as enabled: for a window
// that is disabled but, as Windows draws a disabled top-level window, looks
// as it does enabled. The controls still take no input.
#pragma once

#include <QProxyStyle>

namespace ombrivote {

class DrawnAsEnabledStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // On the application's style, whichever it is.
    DrawnAsEnabledStyle() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override;
};

}  // namespace ombrivote
