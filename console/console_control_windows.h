// The console control events of Windows as the vote log takes them; the
// handler that SystemConsole installs calls this, on the thread the system
// starts for it.
//
// Ctrl-C: a stop request. Ctrl-Break: a count request. Closing the console,
// logging off, shutting down: a stop request, and the handler then waits
// (up to 4.5 s, before the system ends the process) until the SystemConsole
// is destroyed, so that the closing sequence reaches the base. True for the
// events taken.
#pragma once

namespace ombrivote::console {

bool HandleConsoleControl(unsigned long event);

}  // namespace ombrivote::console
