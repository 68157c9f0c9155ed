// The link and protocol objects of one run, wired to a HID backend, Qt's
// event loop and the steady clock. They live for the whole run.
#pragma once

#include "api_usb.h"
#include "base_communications.h"
#include "base_interface.h"
#include "monotonic_clock.h"
#include "program_end.h"
#include "qt_event_pump.h"
#include "usb_microchip.h"

namespace ombrivote {

struct BaseStack {
    BaseStack(API_USB::Backend& backend, const ProgramEnd& end)
        : pump(end), link(backend, pump), comms(link, pump, clock), api(link, comms)
    {
    }

    QtEventPump pump;
    SteadyClock clock;
    USB_Microchip link;
    BaseCommunications comms;
    BaseInterface api;
};

}  // namespace ombrivote
