/*
 * Passes each drawing call on to the underlying style with the disabled look taken out. Three of
 * the overrides change the caller's option for the length of the call through a scope guard; the
 * text override gets a palette instead of an option and works on a copy.
 */
#include "ui/qt/drawn_as_enabled_style.h"

#include <QStyleOption>

namespace ombrivote {

namespace {

// Marks the option enabled while it is drawn. The widgets build their
// options on their own stack for each paint, so changing one in place and
// putting it back touches nothing else.
class EnabledWhileDrawn {
public:
    explicit EnabledWhileDrawn(const QStyleOption* option) : m_option(const_cast<QStyleOption*>(option))
    {
        // A null option is left alone, here and in the destructor.
        if (!m_option)
            return;
        m_state = m_option->state;
        // The state flag and the colour group are saved separately, as a style may go by either
        // one.
        m_group = m_option->palette.currentColorGroup();
        m_option->state |= QStyle::State_Enabled;
        m_option->palette.setCurrentColorGroup(QPalette::Active);
    }
    // Puts back what was found, not a fixed value, so that nested calls on the same option unwind
    // in the right order.
    ~EnabledWhileDrawn()
    {
        if (!m_option)
            return;
        m_option->state = m_state;
        m_option->palette.setCurrentColorGroup(m_group);
    }
    // A copy would restore the option a second time.
    EnabledWhileDrawn(const EnabledWhileDrawn&) = delete;
    EnabledWhileDrawn& operator=(const EnabledWhileDrawn&) = delete;

private:
    QStyleOption* m_option;
    QStyle::State m_state;
    QPalette::ColorGroup m_group = QPalette::Active;
};

}  // namespace

void DrawnAsEnabledStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    // Named, so that it lives until the base call has returned; a temporary would restore the
    // option before anything is drawn.
    const EnabledWhileDrawn enabled(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void DrawnAsEnabledStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const EnabledWhileDrawn enabled(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DrawnAsEnabledStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const
{
    const EnabledWhileDrawn enabled(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The caller's enabled flag is left unnamed and replaced by true.
void DrawnAsEnabledStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool,
                                       const QString& text, QPalette::ColorRole textRole) const
{
    QPalette active = palette;
    active.setCurrentColorGroup(QPalette::Active);
    QProxyStyle::drawItemText(painter, rect, flags, active, true, text, textRole);
}

}  // namespace ombrivote
