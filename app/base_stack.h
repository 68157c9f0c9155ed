// The link and protocol objects of one run, wired to a HID backend, Qt's
// event loop and the steady clock. They live for the whole run.
#pragma once

#include "link/api_usb.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "program/program_end.h"
#include "ui/qt/qt_event_pump.h"
#include "link/usb_microchip.h"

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
