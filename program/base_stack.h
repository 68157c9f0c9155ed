// The link and protocol objects of one run: the link to the base on a HID
// backend, the base's communications and its public operations, all waiting
// through the program's one event pump and timed by one clock. Every
// program, test and benchmark that talks to a base builds them here; they
// live for the whole run.
#pragma once

#include "link/api_usb.h"
#include "link/event_pump.h"
#include "link/usb_microchip.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"

namespace ombrivote {

class BaseStack {
public:
    // Timed by the system's steady clock.
    BaseStack(API_USB::Backend& backend, EventPump& pump)
        : clock(m_steadyClock), link(backend, pump), comms(link, pump, clock), api(link, comms)
    {
    }
    // Timed by a clock of the caller's (a test's virtual time, say), which
    // outlives the stack.
    BaseStack(API_USB::Backend& backend, EventPump& pump, MonotonicClock& clock)
        : clock(clock), link(backend, pump), comms(link, pump, clock), api(link, comms)
    {
    }
    BaseStack(const BaseStack&) = delete;
    BaseStack& operator=(const BaseStack&) = delete;

private:
    // Made before the members below; unused when a clock is given.
    SteadyClock m_steadyClock;

public:
    MonotonicClock& clock;
    USB_Microchip link;
    BaseCommunications comms;
    BaseInterface api;
};

}  // namespace ombrivote
