// The event pump of the protocol's waits, bound to the Win32 message queue of
// the user-interface thread.
#pragma once

#include <windows.h>

#include "link/event_pump.h"
#include "program/program_end.h"

namespace ombrivote::win32 {

// Hands one message to its window: a key pressed goes first to the
// behaviour of its window (Win32Window::OfferKey); keys that move between controls (Tab,
// the arrows, Space on a check box) go through IsDialogMessage of the
// message's top-level window, everything else through TranslateMessage and
// DispatchMessage. The message loop and the pump both deliver this way.
void DeliverMessage(MSG& message);

// Delivers the thread's window messages from inside the protocol's waits, so
// that a Pause sleeps while timers, clicks and repaints run nested. Used on
// the user-interface thread only. Once the program has ended (a test's end),
// it delivers nothing any more and only lets the time pass.
class Win32EventPump final : public EventPump {
public:
    explicit Win32EventPump(const ProgramEnd& end);

    // PeekMessage, TranslateMessage and DispatchMessage of every message
    // pending now. A WM_QUIT met on the way is posted again for the outer
    // message loop, which is the one to end on it.
    void ProcessPendingEvents() override;

    // MsgWaitForMultipleObjectsEx until a message arrives or `timeoutMs`
    // milliseconds (rounded up) have passed, then delivers what is pending.
    // Never spins.
    void WaitForEvents(double timeoutMs) override;

private:
    const ProgramEnd& m_end;
};

}  // namespace ombrivote::win32
