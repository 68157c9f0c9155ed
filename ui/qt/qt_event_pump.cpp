#include "ui/qt/qt_event_pump.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace ombrivote {

QtEventPump::QtEventPump(const ProgramEnd& end) : m_end(end) {}

void QtEventPump::ProcessPendingEvents()
{
    if (m_end.Ended())
        return;
    QCoreApplication::processEvents();
}

void QtEventPump::WaitForEvents(double timeoutMs)
{
    if (!(timeoutMs > 0))
        return;
    if (m_end.Ended()) {
        // Nothing is delivered any more; the wait only lets its time pass.
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
        return;
    }

    // Qt's timers count whole milliseconds; rounding up keeps the wait from
    // ending before the caller's deadline, which would make it wait again
    // for the last fraction. The timer only has to exist: its expiry is an
    // event, and any event ends the dispatcher's wait.
    QTimer deadline;
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.setSingleShot(true);
    deadline.start(static_cast<int>(std::ceil(timeoutMs)));

    // WaitForMoreEvents blocks in poll() (or glib's main context) until a
    // timer falls due, the window system has input, or another thread posts
    // an event (QCoreApplication::postEvent wakes the dispatcher), then
    // delivers what is there and returns.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
        return;
    }
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace ombrivote
