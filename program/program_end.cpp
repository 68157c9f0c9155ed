/*
 * Writes out buffered C++ and C output, then ends the process successfully.
 */
#include "program/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace ombrivote {

void ProcessEnd::EndNow()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace ombrivote
