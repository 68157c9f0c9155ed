// ombrivote-votes.exe started as a child process by a Windows test (under
// Wine in a cross build).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

#include "link/wide_text_windows.h"
#include "tests/support/wine_path.h"

namespace ombrivote::testing {

struct Finished {
    DWORD status = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// The program's path as the build gave it; under Wine a path of the build
// machine is reached through drive Z:.
inline std::string ProgramPath()
{
    return WinePath(OMBRIVOTE_VOTES_PATH);
}

inline std::string ReadAll(HANDLE pipe)
{
    std::string text;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &read, nullptr) && read > 0)
        text.append(chunk, read);
    CloseHandle(pipe);
    return text;
}

// Starts ombrivote-votes.exe with `arguments` (UTF-8, given to the program
// as the UTF-16 command line), its standard output and error into pipes,
// its standard input nothing.
inline PROCESS_INFORMATION StartProgram(const std::string& arguments, HANDLE& out, HANDLE& err)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outWrite, errWrite;
    if (!CreatePipe(&out, &outWrite, &inherit, 1 << 16) || !CreatePipe(&err, &errWrite, &inherit, 1 << 16))
        throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(out, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const std::string commandLine = "\"" + ProgramPath() + "\" " + arguments;
    std::wstring wide = win32::Widen(commandLine);
    const BOOL started =
        CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) {
        CloseHandle(out);
        CloseHandle(err);
        ADD_FAILURE() << "cannot start " << commandLine;
    }
    return process;
}

// Reads both pipes on threads of their own while the program runs, so that
// neither fills up and holds it, and waits up to 20 s for its exit (well
// within the test program's own time limit, so the message shows); a
// program that has not ended by then is ended, which closes its pipes.
// `out` may be null when it was read and closed already.
inline Finished WaitForProgram(PROCESS_INFORMATION process, HANDLE out, HANDLE err)
{
    Finished finished;
    if (!process.hProcess)
        return finished;
    std::thread outReader([&] {
        if (out)
            finished.out = ReadAll(out);
    });
    std::thread errReader([&] { finished.err = ReadAll(err); });
    if (WaitForSingleObject(process.hProcess, 20'000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program did not end within 20 s";
        TerminateProcess(process.hProcess, 0xFFFF);
    }
    outReader.join();
    errReader.join();
    GetExitCodeProcess(process.hProcess, &finished.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return finished;
}

// Reads standard output until it holds `count` lines or ends, then closes
// the pipe, as `| head` does. A program that has written fewer lines after
// `limitMs` fails the test, saying what it wrote; the pipe is closed all
// the same.
inline std::string ReadLinesAndClose(HANDLE out, std::size_t count, DWORD limitMs = 20'000)
{
    std::string text;
    char chunk[4096];
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < count) {
        // A read waits only for bytes that are there: an anonymous pipe has
        // no time-out of its own.
        DWORD ready = 0;
        if (!PeekNamedPipe(out, nullptr, 0, nullptr, &ready, nullptr))
            break;  // the program has ended and closed its end
        if (ready == 0) {
            if (GetTickCount64() > deadline) {
                ADD_FAILURE() << "standard output held fewer than " << count << " lines after " << limitMs
                              << " ms: " << text;
                break;
            }
            Sleep(5);
            continue;
        }
        DWORD read = 0;
        if (!ReadFile(out, chunk, std::min<DWORD>(ready, sizeof chunk), &read, nullptr) || read == 0)
            break;
        text.append(chunk, read);
    }
    CloseHandle(out);
    return text;
}

inline Finished RunProgram(const std::string& arguments)
{
    HANDLE out = nullptr, err = nullptr;
    const PROCESS_INFORMATION process = StartProgram(arguments, out, err);
    return WaitForProgram(process, out, err);
}

}  // namespace ombrivote::testing
