// A program end for tests: records the end and returns, so that the test
// can look at what the program did up to it.
#pragma once

#include "program_end.h"

namespace ombrivote::testing {

class RecordedEnd final : public ProgramEnd {
public:
    void EndNow() override { ++m_ends; }
    bool Ended() const override { return m_ends > 0; }
    int Ends() const { return m_ends; }

private:
    int m_ends = 0;
};

}  // namespace ombrivote::testing
