// An end of the program for tests: it returns after noting itself, and from
// then on the windows, their timers and the pump stand still.
#pragma once

#include "ui/program_end.h"

namespace ombrivote::testing {

class RecordedEnd final : public ProgramEnd {
public:
    void EndNow() override { m_ended = true; }
    bool Ended() const override { return m_ended; }

private:
    bool m_ended = false;
};

}  // namespace ombrivote::testing
