// Ends of the program for tests and benchmarks, which return instead of
// ending the process.
#pragma once

#include "program/program_end.h"

namespace ombrivote::testing {

// Returns after noting itself; from then on the windows, their timers and
// the pump stand still.
class RecordedEnd final : public ProgramEnd {
public:
    void EndNow() override { ++m_ends; }
    bool Ended() const override { return m_ends > 0; }
    int Ends() const { return m_ends; }

private:
    int m_ends = 0;
};

// An end that is never reached: for runs where nothing should end the
// program and everything keeps going if something does.
class NeverEnds final : public ProgramEnd {
public:
    void EndNow() override {}
    bool Ended() const override { return false; }
};

}  // namespace ombrivote::testing
