/*
 * Runs QtEventPump on Qt's own event queue and checks when posted events and timers are delivered.
 * Each test hands the pump its own RecordedEnd, which stands for the program's end; the last test
 * ends it to see delivery stop. Receiver counts what arrives, while a SteadyClock measures how
 * long a wait or pause took. The pause test reaches the pump through a BaseStack instead of
 * calling it directly.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "program/base_stack.h"
#include "program/program_end.h"
#include "protocol/base_communications.h"
#include "protocol/monotonic_clock.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/recorded_end.h"
#include "ui/qt/qt_event_pump.h"

namespace ombrivote {
namespace {

// Counts the events it receives.
class Receiver final : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Other event types go on to QObject uncounted, so Qt's own events can't disturb the
        // totals.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++received;
        return true;
    }
    std::atomic<int> received{0};
};

TEST(QtEventPump, ProcessPendingEventsDeliversWhatIsPosted)
{
    testing::RecordedEnd end;
    QtEventPump pump(end);
    Receiver receiver;
    // The queue takes ownership of a posted event and deletes it, so it must come from new.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    pump.ProcessPendingEvents();
    EXPECT_EQ(receiver.received, 2);
}

TEST(QtEventPump, WaitWakesOnAnEventPostedFromAnotherThread)
{
    testing::RecordedEnd end;
    QtEventPump pump(end);
    Receiver receiver;
    SteadyClock clock;
    std::thread poster([&] {
        // The delay gives the main thread time to be waiting before the event is posted.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    });
    const double start = clock.NowMs();
    // Woken, the wait returns long before its deadline; a wait that slept to
    // the deadline (or missed the wake-up) would take the full 30 s.
    while (receiver.received == 0 && clock.NowMs() - start < 30000)
        pump.WaitForEvents(30000);
    const double waited = clock.NowMs() - start;
    // Joined before any check: destroying a thread that is still joinable terminates the process.
    poster.join();
    EXPECT_EQ(receiver.received, 1);
    // Half the deadline: far above the 50 ms delay, so a slow machine passes, yet a missed wake-up
    // fails.
    EXPECT_LT(waited, 15000);
}

TEST(QtEventPump, PauseRunsATimerThatFallsDueInsideIt)
{
    testing::RecordedEnd end;
    QtEventPump pump(end);
    SteadyClock clock;
    // No base is needed: Pause only waits.
    sim::SimulatedHidBus backend;
    BaseStack stack(backend, pump, clock);

    // Stays negative if the timeout handler does not run.
    double firedAt = -1;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { firedAt = clock.NowMs(); });
    const double start = clock.NowMs();
    // Due 100 ms before the pause ends, which leaves room for a late timer.
    timer.start(20);
    stack.comms.Pause(120);
    const double end_ = clock.NowMs();

    ASSERT_GE(firedAt, 0) << "the timer's handler did not run inside the pause";
    EXPECT_LT(firedAt, end_);
    EXPECT_GE(end_ - start, 120);
}

TEST(QtEventPump, DeliversNothingOnceTheProgramHasEnded)
{
    testing::RecordedEnd end;
    QtEventPump pump(end);
    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // Ended after posting, so the event is already queued when both pump calls are made.
    end.EndNow();
    pump.ProcessPendingEvents();
    pump.WaitForEvents(20);
    EXPECT_EQ(receiver.received, 0);
    // Dropped with the receiver; delivered here only to leave the queue clean.
    QCoreApplication::removePostedEvents(&receiver);
}

}  // namespace
}  // namespace ombrivote
