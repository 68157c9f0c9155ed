// The end of the program on Windows.
#pragma once

#include "program/program_end.h"

namespace ombrivote::win32 {

// Flushes standard output and error, then ends the process with exit code 0
// through ExitProcess: no message is dispatched any more, so no handler of
// any window runs, and no window is destroyed first. The process's end
// releases the handles to the base.
class Win32ProcessEnd final : public ProgramEnd {
public:
    [[noreturn]] void EndNow() override;
    bool Ended() const override { return false; }
};

}  // namespace ombrivote::win32
