#include "app/parent_console.h"

#include <windows.h>

#include <cstdio>

namespace ombrivote {

namespace {

bool Given(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void UseParentConsoleForOutput()
{
    const bool out = Given(STD_OUTPUT_HANDLE);
    const bool err = Given(STD_ERROR_HANDLE);
    // A console program, or one whose output was redirected: as it is.
    if (out && err)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The C runtime's streams were set up at start, without the console.
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

}  // namespace ombrivote
