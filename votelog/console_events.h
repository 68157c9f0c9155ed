// The console's events: the requests that reach a running vote log from
// outside (Ctrl-C, SIGTERM, the console closing; a request for the count of
// remotes seen), and the pump through which its waits sleep until one
// arrives. A console program has no window events, so delivering them only
// takes in what has arrived.
#pragma once

#include "link/event_pump.h"

namespace ombrivote::votelog {

class ConsoleEvents : public EventPump {
public:
    // True from the first stop request on.
    virtual bool StopRequested() const = 0;
    // True once for each request of the count of remotes seen.
    virtual bool TakeCountRequest() = 0;
};

}  // namespace ombrivote::votelog
