/*
 * Keeps the desktop's keys grabbed while the strip is visible: ShowWindow grabs them before
 * showing, and the hide event releases them however the strip was hidden. Presses go from the key
 * grabber to the behaviour.
 */
#include "ui/qt/qt_lesson_strip.h"

#include <QAbstractButton>
#include <QScreen>
#include <utility>

#include "ui/lesson/lesson_strip_layout.h"

namespace ombrivote {

QtLessonStrip::QtLessonStrip(const QWidget& teacher, std::function<void(std::string_view)> teacherClick,
                             std::function<bool()> projectorShown)
    : QtWindow(LessonStripLayout()),
      m_teacher(teacher),
      m_behaviour(*this, std::move(teacherClick), std::move(projectorShown)),
      m_keys([this](StripAction action) { m_behaviour.DesktopKey(action); })
{
    Bind(m_behaviour);
    // Changing the flags hides a visible window, so they are set here, before the first show.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // A key whose button is not in the layout is skipped.
    for (const StripKey& key : DefaultStripKeys())
        if (auto* button = findChild<QAbstractButton*>(QString::fromUtf8(
                StripButtonOf(key.action).data(), static_cast<qsizetype>(StripButtonOf(key.action).size())))) {
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolTip(QString::fromStdString(DesktopKeyName(key.key)));
        }
}

void QtLessonStrip::ShowWindow()
{
    const std::string unavailable = m_keys.Grab(DefaultStripKeys());
    if (!unavailable.empty())
        m_behaviour.SayKeysUnavailable(unavailable);
    // Only the first show places the strip; later ones leave it where the user moved it.
    if (!m_placed) {
        // Along the bottom edge of the teacher's screen, in its middle.
        const QScreen* screen = m_teacher.screen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // In an area of 1920 by 1040 at 0,0, a strip of 600 by 80 goes to x = 660 and y = 1039
            // - 80 - 8 = 951.
            move(area.left() + (area.width() - frameGeometry().width()) / 2,
                 area.bottom() - frameGeometry().height() - 8);
        }
        m_placed = true;
    }
    show();
}

void QtLessonStrip::hideEvent(QHideEvent* event)
{
    // The keys are the slideshow's again once the strip is gone.
    m_keys.Release();
    QtWindow::hideEvent(event);
}

}  // namespace ombrivote
