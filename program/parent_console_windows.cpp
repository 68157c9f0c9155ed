#include "program/parent_console.h"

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
    // The handles the program writes to, and the C runtime's streams, which
    // were set up at start without the console.
    const auto console = [] {
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    };
    if (!out) {
        SetStdHandle(STD_OUTPUT_HANDLE, console());
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!err) {
        SetStdHandle(STD_ERROR_HANDLE, console());
        std::freopen("CONOUT$", "w", stderr);
    }
}

bool ErrorsReachSomeone()
{
    return Given(STD_ERROR_HANDLE);
}

}  // namespace ombrivote
