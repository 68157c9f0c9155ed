/*
 * Rebuilds the arguments from the process's wide command line instead of argv, leaving out the
 * program name.
 */
#include "program/command_line_arguments.h"

#include <windows.h>

#include <shellapi.h>

#include "link/wide_text_windows.h"

namespace ombrivote {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // If the split fails, argv stands in, without its first entry too.
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int k = 1; k < count; ++k)
        arguments.push_back(win32::Narrow(wide[k]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace ombrivote
