// The event pump that the user interface hands down to the link and the
// protocol, so that waits keep the windows alive without either layer knowing
// the toolkit.
#pragma once

namespace ombrivote {

class EventPump {
public:
    virtual ~EventPump() = default;

    // Delivers every window event that is pending now (timers, clicks,
    // repaints) and returns. Handlers run nested inside this call and may call
    // the protocol again.
    virtual void ProcessPendingEvents() = 0;

    // Sleeps until an event is pending or `timeoutMs` milliseconds have
    // passed, whichever comes first, without burning CPU. It may deliver the
    // events that woke it. A timeout of 0 or less returns at once.
    virtual void WaitForEvents(double timeoutMs) = 0;
};

}  // namespace ombrivote
