// The event pump of the protocol's waits, bound to Qt's event loop.
#pragma once

#include "link/event_pump.h"
#include "program/program_end.h"

namespace ombrivote {

// Delivers the window events of the running QApplication from inside the
// protocol's waits. Needs the QCoreApplication (or QApplication) to exist
// and is used on its thread only. Once the program has ended (a test's end),
// it delivers nothing any more and only lets the time pass.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(const ProgramEnd& end);

    // QCoreApplication::processEvents(): every event pending now, once.
    void ProcessPendingEvents() override;

    // A nested wait: sleeps in the event dispatcher until an event arrives
    // (posted from any thread, a timer, input from the window system) or a
    // precise single-shot timer set to `timeoutMs` fires, and delivers what
    // woke it. Never spins.
    void WaitForEvents(double timeoutMs) override;

private:
    const ProgramEnd& m_end;
};

}  // namespace ombrivote
