/*
 * Empties the C++ streams, then every open C output stream, before ExitProcess stops the program.
 */
#include "ui/win32/win32_process_end.h"

#include <cstdio>
#include <iostream>

#include <windows.h>

namespace ombrivote::win32 {

void Win32ProcessEnd::EndNow()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ExitProcess(0);
}

}  // namespace ombrivote::win32
