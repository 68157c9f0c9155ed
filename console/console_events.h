// The console's events: the requests that reach a running vote log from
// outside (Ctrl-C, SIGTERM, the console closing; a request for the count of
// remotes seen), and the pump through which its waits sleep until one
// arrives. A console program has no window events, so delivering them only
// takes in what has arrived.
#pragma once

#include "link/event_pump.h"

namespace ombrivote::console {

class ConsoleEvents : public EventPump {
public:
    // True from the first stop request on.
    virtual bool StopRequested() const = 0;
    // True when a request of the count of remotes seen has come since the
    // last call: any number of requests in between are answered together.
    virtual bool TakeCountRequest() = 0;
    // True when the stop came from a key in the terminal that standard error
    // shows, and that terminal's cursor is not at the start of a line (the
    // terminal echoed "^C"): what follows on standard error then starts on a
    // new line.
    virtual bool StoppedMidLine() const { return false; }
};

}  // namespace ombrivote::console
