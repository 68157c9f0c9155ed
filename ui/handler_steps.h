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

#include "ui/program_end.h"

namespace ombrivote {

inline void RunSteps(const ProgramEnd& end, std::initializer_list<std::function<void()>> steps)
{
    for (const std::function<void()>& step : steps) {
        if (end.Ended())
            return;
        step();
    }
}

}  // namespace ombrivote
