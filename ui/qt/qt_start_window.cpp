#include "ui/qt/qt_start_window.h"

#include <utility>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include "ui/lesson/start_window_layout.h"

namespace ombrivote {

QtStartWindow::QtStartWindow(StartWindowParts parts, QWidget* parent)
    : QtWindow(StartWindowLayout(), parent), m_behaviour(*this, m_desktop, std::move(parts))
{
    Bind(m_behaviour);
}

const std::optional<LessonChoice>& QtStartWindow::Run(const std::function<bool()>& stopRequested)
{
    // The start window closing is not the program's end.
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A box of the window (a lesson that cannot be opened) as well.
    m_desktop.CloseOnStop(stopRequested);
    QTimer stopWatch;
    stopWatch.setTimerType(Qt::PreciseTimer);
    connect(&stopWatch, &QTimer::timeout, this, [&] {
        if (stopRequested())
            close();
    });
    stopWatch.start(200);
    m_behaviour.Show();
    QEventLoop loop;
    while (!m_behaviour.Finished())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    QGuiApplication::setQuitOnLastWindowClosed(quits);
    return m_behaviour.Started();
}

}  // namespace ombrivote
