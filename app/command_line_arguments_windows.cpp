/*
 * Takes the arguments from the process's UTF-16 command line and converts each with Utf8(); argv
 * is copied unconverted only if Windows cannot split that line.
 */
#include "app/command_line_arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace ombrivote {

namespace {

std::string Utf8(const wchar_t* text)
{
    // With length -1 the size counts the terminating null: "ab" gives 3, so 2 characters are kept.
    // 0 means failure, 1 an empty text.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int k = 1; k < count; ++k)
        arguments.push_back(Utf8(wide[k]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace ombrivote
