// ombrivote-votes.exe as a process of its own: a demo run in both formats
// and with a spreadsheet's roster, the run without a base, and what fails
// before the base is touched.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/csv.h"
#include "console/exit_status.h"
#include "program/remote_id_code.h"
#include "tests/support/file_text.h"
#include "tests/votelog/windows_child.h"
#include "votelog/demo_remotes.h"
#include "votelog/output_file.h"
#include "votelog/vote_log.h"

namespace ombrivote::votelog {

using console::ByteOrderMark;
namespace ExitStatus = console::ExitStatus;

namespace {

using testing::Finished;
using testing::RunProgram;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(VotesProgramOnWindows, DemoRunPrintsCsvLines)
{
    const Finished finished = RunProgram("--demo --count 3");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    const std::vector<std::string> lines = Lines(finished.out);
    ASSERT_EQ(lines.size(), 4u) << finished.out;
    EXPECT_EQ(lines[0], "time,id_code,answer,code");
    for (std::size_t k = 1; k < lines.size(); ++k) {
        // 2026-12-22T09:15:02.345+01:00,12ABCD74,A,1 : the time, an ID code, a letter and its code.
        const std::string& line = lines[k];
        ASSERT_GE(line.size(), 41u) << line;
        EXPECT_EQ(line[10], 'T') << line;
        EXPECT_EQ(line[19], '.') << line;
        EXPECT_EQ(line.substr(29, 1), ",") << line;
        EXPECT_EQ(line.substr(38, 1), ",") << line;
        const std::string tail = line.substr(39);
        EXPECT_TRUE(tail == "A,1" || tail == "B,2" || tail == "C,3" || tail == "D,4" || tail == "E,5" || tail == "F,6")
            << line;
    }
    // LF only, as on Linux.
    EXPECT_EQ(finished.out.find('\r'), std::string::npos);
}

TEST(VotesProgramOnWindows, DemoRunPrintsJsonLinesAndTheTally)
{
    const Finished finished = RunProgram("--demo --json --count 2 --tally");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    const std::vector<std::string> lines = Lines(finished.out);
    ASSERT_EQ(lines.size(), 3u) << finished.out;
    EXPECT_EQ(lines[0].rfind("{\"time\":\"", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("\",\"id_code\":\""), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("{\"type\":\"tally\",\"rule\":\"last\",\"tally\":{\"A\":", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("\"remotes\":"), std::string::npos) << lines[2];
    EXPECT_EQ(finished.err.rfind("tally of each remote's last vote\nanswer     count\n", 0), 0u) << finished.err;
}

// The output file as on Linux: a new CSV file starts with the byte order
// mark, a second run appends without a second header, a run of another
// kind is refused.
TEST(VotesProgramOnWindows, OutputFileStartsWithTheMarkAndTakesOnlyItsKind)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ombrivote-votes-windows-test.csv";
    std::filesystem::remove(path);
    const std::string output = " --output \"" + path.string() + "\"";
    for (int run = 0; run < 2; ++run) {
        const Finished finished = RunProgram("--demo --count 2" + output);
        ASSERT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
        EXPECT_EQ(finished.out, "");
    }
    const std::string text = testing::FileText(path);
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFtime,id_code,answer,code\n", 0), 0u) << text;
    EXPECT_EQ(text.find("time", 4), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const Finished refused = RunProgram("--demo --count 1 --json" + output);
    EXPECT_EQ(refused.status, static_cast<DWORD>(ExitStatus::FileError));
    EXPECT_EQ(refused.err, "ombrivote-votes: the output file '" + path.string() +
                               "' does not hold JSON lines, and this run writes JSON lines: give --new for a new file "
                               "beside it, or --overwrite to replace it\n");
    std::filesystem::remove(path);
}

TEST(VotesProgramOnWindows, WithoutABaseSaysSoAndExits2)
{
    const Finished finished = RunProgram("");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::NoBase));
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.err, NoBaseText);
}

// A roster as Excel saves "CSV" on Windows: Windows-1252, `;`, a header.
// The names come out as UTF-8 and the program says how it read the file.
TEST(VotesProgramOnWindows, RosterFromASpreadsheetGivesUtf8Names)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ombrivote-roster-1252.csv";
    {
        std::ofstream roster(path, std::ios::binary);
        roster << "Name;ID Code\r\n";
        for (const std::uint32_t remoteID : DemoRemotes::RemoteIDs())
            roster << "Zo\xEB " << remoteID << ";" << IdCodeText(static_cast<std::int32_t>(remoteID)) << "\r\n";
    }
    const std::string file = path.string();
    const Finished finished = RunProgram("--demo --json --count 2 --roster \"" + file + "\"");
    std::filesystem::remove(path);
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    const std::vector<std::string> lines = Lines(finished.out);
    ASSERT_EQ(lines.size(), 2u) << finished.out;
    for (const std::string& line : lines)
        EXPECT_NE(line.find("\"name\":\"Zo\xC3\xAB "), std::string::npos) << line;
    EXPECT_EQ(finished.err, "ombrivote-votes: roster '" + file + "': not UTF-8 (byte 3 of line 2 is 0xEB), read as Windows-1252\n"
                            "ombrivote-votes: roster '" + file + "': columns taken from the header: \"ID Code\" as "
                            "id_code, \"Name\" as name\n");
}

struct EarlyCase {
    const char* arguments;
    int status;
    const char* err;
};

class BeforeTheBaseOnWindows : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(BeforeTheBaseOnWindows, FailsWithOneLine)
{
    const Finished finished = RunProgram(GetParam().arguments);
    EXPECT_EQ(finished.status, static_cast<DWORD>(GetParam().status));
    EXPECT_EQ(finished.err, GetParam().err);
    EXPECT_EQ(finished.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeTheBaseOnWindows,
    ::testing::Values(
        EarlyCase{"--bogus", ExitStatus::Usage, "ombrivote-votes: unknown option '--bogus' (see --help)\n"},
        EarlyCase{"--demo --output no-such-folder\\votes.csv", ExitStatus::FileError,
                  "ombrivote-votes: cannot open the output file 'no-such-folder\\votes.csv': No such file "
                  "or directory\n"},
        EarlyCase{"--demo --roster no-such-roster.csv", ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'no-such-roster.csv': No such file or "
                  "directory\n"},
        EarlyCase{"--demo --roster C:\\windows", ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'C:\\windows': it is a folder, not a file\n"},
        EarlyCase{"--demo --roster NUL", ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'NUL': not a regular file (a device)\n"},

        // The votes go into a file, not to a device of Windows.
        EarlyCase{"--demo --output NUL", ExitStatus::FileError,
                  "ombrivote-votes: cannot open the output file 'NUL': NUL is the name of a device in Windows, not "
                  "of a file, even with an extension such as NUL.csv: give another file name\n"},
        EarlyCase{"--demo --output Com1.csv --overwrite", ExitStatus::FileError,
                  "ombrivote-votes: cannot open the output file 'Com1.csv': COM1 is the name of a device in "
                  "Windows, not of a file, even with an extension such as COM1.csv: give another file name\n"},
        EarlyCase{"--demo --output CON", ExitStatus::FileError,
                  "ombrivote-votes: cannot open the output file 'CON': CON is the name of a device in Windows, not "
                  "of a file, even with an extension such as CON.csv: give another file name\n"}));

TEST(VotesProgramOnWindows, SlashQuestionMarkIsHelpAndNamesCtrlBreak)
{
    const Finished finished = RunProgram("/?");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    EXPECT_EQ(finished.out.rfind("Usage: ombrivote-votes", 0), 0u) << finished.out;
    EXPECT_NE(finished.out.find("(and on Ctrl-Break)"), std::string::npos);
    EXPECT_EQ(finished.out.find("SIGUSR1"), std::string::npos);
}

// The reader of standard output takes two lines and goes: the run ends as
// at Ctrl-C, without a word.
TEST(VotesProgramOnWindows, AClosedPipeEndsTheRunQuietly)
{
    HANDLE out = nullptr, err = nullptr;
    const PROCESS_INFORMATION process = testing::StartProgram("--demo", out, err);
    ASSERT_NE(process.hProcess, nullptr);
    const std::string head = testing::ReadLinesAndClose(out, 2);
    const Finished finished = testing::WaitForProgram(process, nullptr, err);
    EXPECT_EQ(head.rfind("time,id_code,answer,code\n", 0), 0u) << head;
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    EXPECT_EQ(finished.err, "");
}

// A folder of this machine's temporary folder, by a UTF-8 name, made
// afresh and removed at the end.
class UnicodeFolder {
public:
    explicit UnicodeFolder(const std::string& name)
    {
        wchar_t temp[MAX_PATH + 1];
        const DWORD size = GetTempPathW(MAX_PATH + 1, temp);
        m_path = std::filesystem::path(std::wstring(temp, size)) / win32::Widen(name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~UnicodeFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }
    // `file` in the folder, in UTF-8 for the command line.
    std::string Utf8(const char* file) const
    {
        const std::u8string text = (m_path / file).u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path m_path;
};

struct NameCase {
    const char* name;
    const char* folder;  // UTF-8
};

class NamesOutsideTheCodePage : public ::testing::TestWithParam<NameCase> {};

// Folders named in Vietnamese, Greek and Chinese: the roster and the output
// open by their names, and a name in a message comes out whole (in UTF-8 to a
// pipe).
TEST_P(NamesOutsideTheCodePage, OpenForRosterAndOutputAndShowWhole)
{
    const UnicodeFolder folder(GetParam().folder);
    {
        std::ofstream roster(folder.Path() / "pupils.csv", std::ios::binary);
        roster << "id_code,name\n12ABCD74,Nguy\xe1\xbb\x85n V\xc4\x83n An\n";
    }
    const Finished finished = RunProgram("--demo --count 2 --roster \"" + folder.Utf8("pupils.csv") + "\" --output \""
                                         + folder.Utf8("votes.csv") + "\"");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    // The roster's note on its header names the file whole.
    EXPECT_NE(finished.err.find(std::string(GetParam().folder) + "\\pupils.csv"), std::string::npos) << finished.err;
    const std::vector<std::string> lines = Lines(testing::FileText(folder.Path() / "votes.csv"));
    ASSERT_EQ(lines.size(), 3u);
    // A new CSV file starts with the byte order mark.
    EXPECT_EQ(lines[0], std::string(ByteOrderMark) + "time,id_code,name,answer,code");

    const Finished missing = RunProgram("--demo --roster \"" + folder.Utf8("none.csv") + "\"");
    EXPECT_EQ(missing.status, static_cast<DWORD>(ExitStatus::FileError));
    EXPECT_NE(missing.err.find(GetParam().folder), std::string::npos) << missing.err;
}

INSTANTIATE_TEST_SUITE_P(Languages, NamesOutsideTheCodePage,
                         ::testing::Values(NameCase{"vietnamese", "L\xe1\xbb\x9bp 5"},
                                           NameCase{"greek", "\xce\xa4\xce\xac\xce\xbe\xce\xb7 \xce\x92"},
                                           NameCase{"chinese", "\xe4\xba\x94\xe5\xb9\xb4\xe7\xba\xa7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text on the console of process `pid`, attached to for the reading
// (this process leaves its own console for it); empty when it cannot be
// attached to.
std::wstring ConsoleText(DWORD pid)
{
    FreeConsole();
    if (!AttachConsole(pid))
        return {};
    std::wstring screen;
    HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (output != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(output, &info)) {
        std::wstring cells(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(output, cells.data(), static_cast<DWORD>(cells.size()), {0, 0}, &read);
        screen = cells.substr(0, read);
    }
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    return screen;
}

// Starts the program on a console of its own, as Explorer does.
PROCESS_INFORMATION StartOnItsOwnConsole(const std::string& arguments)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = win32::Widen("\"" + testing::ProgramPath() + "\" " + arguments);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process))
        ADD_FAILURE() << "cannot start the program";
    return process;
}

// Started as from Explorer, on a console of its own and without arguments:
// it says there what it is and how to run it, and stays until a key is
// pressed. This test reads that console and presses the key.
TEST(VotesProgramOnWindows, OnAConsoleOfItsOwnItExplainsAndWaitsForAKey)
{
    const PROCESS_INFORMATION process = StartOnItsOwnConsole("");
    ASSERT_NE(process.hProcess, nullptr);
    // Left alone long enough to look at its console (attached to, it would
    // no longer own it alone); without the explanation it would have ended
    // by now, finding no base.
    const bool waited = WaitForSingleObject(process.hProcess, 3000) == WAIT_TIMEOUT;
    std::wstring screen;
    bool attached = false;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20'000 && screen.find(L"Press any key") == std::wstring::npos) {
        screen = ConsoleText(process.dwProcessId);
        attached = attached || !screen.empty();
        Sleep(50);
    }
    if (!attached) {
        TerminateProcess(process.hProcess, 0xFFFF);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        GTEST_SKIP() << "no console can be attached to here";
    }
    const bool explained = screen.find(L"ombrivote-votes prints every vote") != std::wstring::npos
                           && screen.find(L"ombrivote-votes --demo") != std::wstring::npos;
    // Then a key.
    AttachConsole(process.dwProcessId);
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    INPUT_RECORD key{};
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.bKeyDown = TRUE;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.wVirtualKeyCode = VK_SPACE;
    key.Event.KeyEvent.uChar.UnicodeChar = L' ';
    DWORD written = 0;
    WriteConsoleInputW(input, &key, 1, &written);
    CloseHandle(input);
    const bool ended = WaitForSingleObject(process.hProcess, 20'000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 0xFFFF);
    DWORD status = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &status);
    FreeConsole();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    EXPECT_TRUE(explained) << "the console showed: " << win32::Narrow(screen.substr(0, 400));
    EXPECT_TRUE(waited) << "it did not wait for a key";
    EXPECT_TRUE(ended) << "a key did not end it";
    EXPECT_EQ(status, static_cast<DWORD>(ExitStatus::Ok));
}

// On a console, pupils' names show as written: the console is given
// UTF-16, not the UTF-8 bytes that a code page would garble ("J\u251c\u255drgen").
TEST(VotesProgramOnWindows, NamesShowWholeOnTheConsole)
{
    const UnicodeFolder folder("console-names");
    {
        std::ofstream roster(folder.Path() / "pupils.csv", std::ios::binary);
        for (const std::uint32_t remoteID : DemoRemotes::RemoteIDs())
            roster << IdCodeText(static_cast<std::int32_t>(remoteID)) << ",J\xc3\xbcrgen M\xc3\xbcller\n";
    }
    const PROCESS_INFORMATION process =
        StartOnItsOwnConsole("--demo --duration 8 --roster \"" + folder.Utf8("pupils.csv") + "\"");
    ASSERT_NE(process.hProcess, nullptr);
    std::wstring screen;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 7000 && screen.find(L"J\u00fcrgen M\u00fcller") == std::wstring::npos) {
        Sleep(200);
        screen = ConsoleText(process.dwProcessId);
    }
    FreeConsole();
    if (WaitForSingleObject(process.hProcess, 20'000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the run did not end";
        TerminateProcess(process.hProcess, 0xFFFF);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (screen.empty())
        GTEST_SKIP() << "no console can be attached to here";
    EXPECT_NE(screen.find(L"J\u00fcrgen M\u00fcller"), std::wstring::npos)
        << "the console showed: " << win32::Narrow(screen.substr(0, 400));
}

}  // namespace
}  // namespace ombrivote::votelog
