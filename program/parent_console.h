// The console that a command's output goes to. ombrivote-class.exe is a
// windows program, so that the teacher's window opens alone; started from a
// prompt with a command (`ombrivote-class.exe list`), it has no console of
// its own and takes that of the program that started it. Streams handed
// over by the starter (a pipe, a file) are kept as they are.
#pragma once

namespace ombrivote {

// Gives standard output and standard error the starter's console where the
// program was given neither. Nothing on Linux, nor for a console program.
void UseParentConsoleForOutput();

// Whether standard error reaches anyone: a console, a terminal, a pipe or a
// file. A program started from a menu entry or a shortcut has none on
// Windows, and on Linux writes into the session's log.
bool ErrorsReachSomeone();

}  // namespace ombrivote
