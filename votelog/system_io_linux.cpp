// The Linux side: the terminal takes UTF-8, as every current distribution's
// locale has it, so the standard streams are written as they are.
#include "votelog/system_io.h"

#include <iostream>

namespace ombrivote::votelog {

struct StandardStreams::Parts {};

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

std::ostream& StandardStreams::Out()
{
    return std::cout;
}

std::ostream& StandardStreams::Err()
{
    return std::cerr;
}

bool ExplainWhenStartedAlone(std::ostream&)
{
    return false;
}

}  // namespace ombrivote::votelog
