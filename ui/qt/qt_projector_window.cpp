/*
 * Shows the view full screen on a screen chosen afresh at each show, from the screens' areas and
 * the teacher's frame. The chooser's index refers to `areas`, which therefore keeps the order of
 * `screens`.
 */
#include "ui/qt/qt_projector_window.h"

#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QList>
#include <QScreen>

#include "ui/lesson/projector_layout.h"
#include "ui/lesson/projector_screen.h"

namespace ombrivote {

namespace {

ScreenRect ToScreenRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The screens, the primary one first.
QList<QScreen*> Screens()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // Removed before it is put in front, so that the primary screen is listed once.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    return screens;
}

}  // namespace

QtProjectorWindow::QtProjectorWindow(const QWidget& teacher, std::function<bool(const KeyPress&)> otherKeys)
    : QtWindow(ProjectorLayout()), m_teacher(teacher), m_behaviour(*this, std::move(otherKeys))
{
    // The base is constructed before m_behaviour, so the binding waits until here.
    Bind(m_behaviour);
    // No control takes the focus: the view itself takes the keys.
    setFocusPolicy(Qt::StrongFocus);
}

void QtProjectorWindow::ShowWindow()
{
    const QList<QScreen*> screens = Screens();
    // Without a screen, at() below would have no valid index.
    if (screens.isEmpty()) {
        showFullScreen();
        return;
    }
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : screens)
        areas.push_back(ToScreenRect(screen->availableGeometry()));
    const ScreenRect teacher = ToScreenRect(m_teacher.frameGeometry());
    const std::size_t chosen = ProjectorScreen(areas, teacher);
    const bool coversTeacher = chosen == ScreenOfWindow(areas, teacher);
    QScreen* screen = screens.at(static_cast<qsizetype>(chosen));

    // Set before the window is shown, as Qt reads it then; a later show may need the other value.
    setAttribute(Qt::WA_ShowWithoutActivating, !coversTeacher);
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    if (coversTeacher) {
        activateWindow();
        setFocus();
    }
}

}  // namespace ombrivote
