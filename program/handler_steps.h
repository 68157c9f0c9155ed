// A handler's steps, run in order until the program has ended.
//
// Base operations and pauses deliver pending window events, so other
// handlers can run nested inside any of them and call the base again; one of
// them may end the program. The steps therefore run one at a time, and the
// rest is abandoned once the program has ended meanwhile: the real end never
// returns, and after a test's end the rest goes as it would with the process
// gone.
#pragma once

#include <functional>
#include <initializer_list>

#include "program/program_end.h"

namespace ombrivote {

// The steps in order, until `stop` says to stop (asked before each one).
inline void RunSteps(const std::function<bool()>& stop, std::initializer_list<std::function<void()>> steps)
{
    for (const std::function<void()>& step : steps) {
        if (stop())
            return;
        step();
    }
}

inline void RunSteps(const ProgramEnd& end, std::initializer_list<std::function<void()>> steps)
{
    RunSteps([&end] { return end.Ended(); }, steps);
}

}  // namespace ombrivote
