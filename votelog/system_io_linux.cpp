// The Linux side: arguments and file names are bytes, UTF-8 by the locale of
// every current distribution, and the terminal takes UTF-8.
#include "votelog/system_io.h"

#include <iostream>

namespace ombrivote::votelog {

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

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
