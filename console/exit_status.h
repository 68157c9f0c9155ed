// The exit statuses of ombrivote-votes.
#pragma once

namespace ombrivote::console::ExitStatus {

inline constexpr int Ok = 0;
// A file could not be opened, read or written, or the roster is malformed.
inline constexpr int FileError = 1;
inline constexpr int NoBase = 2;
inline constexpr int Unplugged = 3;
// ombrivote-class: its window could not be made (Windows refused it).
inline constexpr int NoWindow = 4;
// ombrivote-class: a stop came before a lesson reached the base or while
// an export was made, and ended the program at once: nothing was made. The
// status a shell gives a program that Ctrl-C ended.
inline constexpr int Stopped = 130;
// As sysexits.h's EX_USAGE.
inline constexpr int Usage = 64;

}  // namespace ombrivote::console::ExitStatus
