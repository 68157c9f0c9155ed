// ombrivote-class.exe as a process of its own (under Wine in a cross
// build): a lesson on the demo's simulated base driven through its standard
// input and exported, and a run ended by TerminateProcess right after it
// said votes were counted.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/csv.h"
#include "console/exit_status.h"
#include "lesson/lesson_store.h"
#include "program/path_text.h"
#include "tests/classroom/integrity_check.h"
#include "tests/classroom/sample_lesson.h"
#include "tests/support/wine_path.h"

namespace ombrivote {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// ombrivote-class.exe (a windows program) and ombrivote-class.com (its
// twin for the prompt).
std::string ClassProgramPath()
{
    return testing::WinePath(OMBRIVOTE_CLASS_PATH);
}
std::string ClassConsoleProgramPath()
{
    return testing::WinePath(OMBRIVOTE_CLASS_CONSOLE_PATH);
}

// The child: its standard input a pipe the test writes to, its output read
// on threads as it comes.
class ClassChild {
public:
    // Appends arguments to the command line as they stand, so callers quote paths themselves. The
    // reader threads start last, after the steps that throw when the pipes or the process cannot
    // be made.
    explicit ClassChild(const std::string& arguments, const std::string& program = ClassProgramPath())
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE outWrite, errWrite, inRead;
        // CreatePipe gives the read end first. For the two outputs the test keeps that end, for
        // the input it keeps the write end.
        if (!CreatePipe(&m_out, &outWrite, &inherit, 1 << 16) || !CreatePipe(&m_err, &errWrite, &inherit, 1 << 16)
            || !CreatePipe(&inRead, &m_in, &inherit, 1 << 16))
            throw std::runtime_error("CreatePipe failed");
        // The child must not inherit the test's own ends. With a copy of m_in's write end in the
        // child, closing it here would never show the child the end of its input.
        for (HANDLE own : {m_out, m_err, m_in})
            SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        startup.hStdOutput = outWrite;
        startup.hStdError = errWrite;
        // UTF-8 arguments, handed over as UTF-16 as a shell does.
        const std::string commandLine = "\"" + program + "\" " + arguments;
        // One wide unit per UTF-8 byte plus the terminator is always room enough: "ß" is two bytes
        // and one unit, a four-byte character is two units. The length of -1 makes the conversion
        // include the terminator, and the resize then trims the rest.
        std::wstring wide(commandLine.size() + 1, L'\0');
        wide.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, wide.data(), static_cast<int>(wide.size()))));
        // With no application name, Windows takes the program from the quoted first part of the
        // command line. It needs a buffer it may write to, and handle inheritance must be on for
        // the three pipe ends to reach the child.
        const BOOL started =
            CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &m_process);
        // The test's copies of the child's ends go at once, started or not. While a write end
        // stayed open here, ReadFile would never report the end of output and the joins in Wait
        // would hang.
        for (HANDLE theirs : {outWrite, errWrite, inRead})
            CloseHandle(theirs);
        if (!started)
            throw std::runtime_error("cannot start " + commandLine);
        // Each output has a thread of its own: a child blocked on one full pipe would otherwise
        // stall while the test read the other.
        m_outReader = std::thread([this] { Read(m_out, m_outText); });
        m_errReader = std::thread([this] { Read(m_err, m_errText); });
    }
    ~ClassChild()
    {
        // A failed ASSERT leaves the test early with the child still running. Ending it here also
        // joins the readers, since destroying a joinable std::thread ends the whole test process.
        if (!m_ended)
            Terminate();
    }

    void Write(const std::string& text)
    {
        DWORD written = 0;
        WriteFile(m_in, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    void CloseInput()
    {
        // Null marks the input as closed, so a second call, such as the one in Wait, does nothing.
        if (m_in)
            CloseHandle(m_in);
        m_in = nullptr;
    }

    // Waits until the output holds `text` after `from`; the position after it.
    std::optional<std::size_t> WaitForOutput(const std::string& text, std::size_t from = 0)
    {
        std::unique_lock lock(m_mutex);
        std::size_t at = std::string::npos;
        // The end of standard output also wakes the wait, so a child that died fails the test at
        // once and not after 30 seconds. The predicate searches before it looks at m_outDone, so
        // text that came just before the end is still found.
        m_more.wait_for(lock, 30s, [&] { return (at = m_outText.find(text, from)) != std::string::npos || m_outDone; });
        if (at == std::string::npos)
            return std::nullopt;
        // If "question 1 open" starts at 40, the result is 55; passed as the next `from`, it keeps
        // a later search from matching the same text again.
        return at + text.size();
    }

    void Terminate()
    {
        // TerminateProcess only asks for the end and returns, so Wait follows. What the child had
        // already put into the pipes can still be read.
        TerminateProcess(m_process.hProcess, 0xDEAD);
        Wait();
    }

    // Waits up to a minute for the end; the exit status.
    DWORD Wait()
    {
        // A child still waiting for commands sees the end of its input here, so nothing can be
        // written after this call. Wait runs once per child, because it joins the threads and
        // closes the process handles.
        CloseInput();
        if (WaitForSingleObject(m_process.hProcess, 60'000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the program did not end within a minute";
            // The failure is recorded but the method goes on: the child has to be gone before the
            // readers can reach the end of their pipes and be joined.
            TerminateProcess(m_process.hProcess, 0xFFFF);
            WaitForSingleObject(m_process.hProcess, INFINITE);
        }
        // Joining before the return means that Out and Err hold the complete output once Wait is
        // back.
        m_outReader.join();
        m_errReader.join();
        DWORD status = 0;
        GetExitCodeProcess(m_process.hProcess, &status);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        // Keeps the destructor from a second Wait on joined threads and closed handles.
        m_ended = true;
        return status;
    }

    std::string Out()
    {
        // A reader may be appending at this moment, so the caller gets a copy made under the lock.
        std::lock_guard lock(m_mutex);
        return m_outText;
    }
    std::string Err()
    {
        std::lock_guard lock(m_mutex);
        return m_errText;
    }

private:
    // Runs on a reader thread until the child's write end is closed, when ReadFile fails, and
    // closes the pipe itself; nothing else closes m_out or m_err.
    void Read(HANDLE pipe, std::string& text)
    {
        char chunk[4096];
        DWORD read = 0;
        while (ReadFile(pipe, chunk, sizeof chunk, &read, nullptr) && read > 0) {
            // The lock is taken after the blocking read, per chunk, so WaitForOutput and Out are
            // not held up while the child is silent.
            std::lock_guard lock(m_mutex);
            text.append(chunk, read);
            m_more.notify_all();
        }
        CloseHandle(pipe);
        std::lock_guard lock(m_mutex);
        // The address tells which stream ended. Only standard output sets the flag, because
        // WaitForOutput searches that text alone and an early end of the error stream must not cut
        // its wait short.
        if (&text == &m_outText)
            m_outDone = true;
        m_more.notify_all();
    }

    PROCESS_INFORMATION m_process{};
    HANDLE m_out = nullptr, m_err = nullptr, m_in = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_more;
    std::string m_outText, m_errText;
    bool m_outDone = false;
    bool m_ended = false;
    std::thread m_outReader, m_errReader;
};

// Adds up the reports, each taken as votes new since the one before: "question 1: 12 counted" and
// "question 1 round 2: 5 counted" give 17. The whole line must match, so a report cut off before
// "counted" adds nothing.
int Counted(const std::string& output)
{
    // getline splits at LF and leaves the CR of a CR LF line in the text, hence the optional \r.
    static const std::regex line(R"(^question \d+(?: round \d+)?: (\d+) counted\r?$)");
    int total = 0;
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line))
            total += std::stoi(match[1]);
    }
    return total;
}

class ClassProgramOnWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder; an
        // id can come back, so leftovers are removed first.
        m_dir = fs::temp_directory_path() / ("ombrivote-class-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The quotes keep a path with spaces one argument of the child's command line.
    std::string Quoted(const fs::path& path) const { return "\"" + Shown(path) + "\""; }

    fs::path m_dir;
};

TEST_F(ClassProgramOnWindows, ADemoLessonDrivenFromStandardInputExportsAsCsvAndJson)
{
    const fs::path lesson = m_dir / "demo.lesson";
    {
        ClassChild child("run --demo --class 7B --lesson " + Quoted(lesson));
        ASSERT_TRUE(child.WaitForOutput("lesson file: ")) << child.Err();
        child.Write("open\r\n");
        const auto opened = child.WaitForOutput("question 1 open");
        ASSERT_TRUE(opened) << child.Out() << child.Err();
        // Votes must be reported before the question is closed, or the export below could have no
        // answers to check.
        ASSERT_TRUE(child.WaitForOutput("question 1: ", *opened)) << child.Out();
        child.Write("close\r\nkey A\r\nquit\r\n");
        EXPECT_EQ(child.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << child.Err();
        EXPECT_NE(child.Out().find("question 1 key: A"), std::string::npos) << child.Out();
        EXPECT_NE(child.Out().find("lesson ended: 1 question"), std::string::npos) << child.Out();
    }

    ClassChild scores("export " + Quoted(lesson) + " --format scores");
    ASSERT_EQ(scores.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << scores.Err();
    const console::CsvReadResult read = console::ReadCsv(scores.Out());
    ASSERT_EQ(read.error, "");
    ASSERT_GE(read.records.size(), 2u) << scores.Out();
    EXPECT_EQ(read.records[0].fields, (std::vector<std::string>{"name", "student_id", "email", "id_code", "Q1",
                                                                "Q1 points", "total", "answered", "attendance"}));
    // Record 0 is the header. Column 4 is the answer to Q1 and column 5 its points: with the key
    // A, "A" earns 1 and every other answer, an empty one included, 0.
    for (std::size_t k = 1; k < read.records.size(); ++k) {
        const std::vector<std::string>& row = read.records[k].fields;
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(row[5], row[4] == "A" ? "1" : "0") << row[4];
    }
    // LF only, as on Linux.
    EXPECT_EQ(scores.Out().find('\r'), std::string::npos);

    const fs::path json = m_dir / "demo.json";
    ClassChild whole("export " + Quoted(lesson) + " --format json --output " + Quoted(json));
    ASSERT_EQ(whole.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << whole.Err();
    std::string error;
    // Reads the lesson file directly, so the class name and key are checked without going through
    // the program's export.
    const std::optional<lesson::Lesson> kept = lesson::LoadLessonFile(lesson, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->className, "7B");
    EXPECT_EQ(kept->questions.at(0).key.Text(), "A");
    EXPECT_GT(fs::file_size(json), 100u);
}

TEST_F(ClassProgramOnWindows, TerminatedRightAfterItSaidVotesWereCountedTheFileHoldsThemAll)
{
    const fs::path lesson = m_dir / "crash.lesson";
    ClassChild child("run --demo --lesson " + Quoted(lesson));
    ASSERT_TRUE(child.WaitForOutput("lesson file: ")) << child.Err();
    child.Write("open\r\n");
    std::optional<std::size_t> at = child.WaitForOutput("question 1 open");
    ASSERT_TRUE(at);
    // Waits for up to two reports, moving `at` past each so that the next search finds a new one.
    // If none comes, `at` stays where it was and the check on the count decides.
    for (int reports = 0; reports < 2 && at; ++reports)
        if (const auto next = child.WaitForOutput("question 1: ", *at))
            at = child.WaitForOutput(" counted", *next).value_or(*next);
    // Cuts the output right after the last report waited for, so only votes announced before the
    // termination are held against the file.
    const std::string said = child.Out().substr(0, *at);
    child.Terminate();
    const int counted = Counted(said);
    // With no votes counted, the comparison with the file would pass without proving anything.
    ASSERT_GT(counted, 0) << said;

    EXPECT_EQ(testing::IntegrityCheck(lesson), "ok");

    std::string error;
    const std::optional<lesson::Lesson> kept = lesson::LoadLessonFile(lesson, error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->questions.size(), 1u);
    // At least, not exactly: the child runs on between its last report taken here and its end, and
    // may store further votes.
    EXPECT_GE(kept->questions[0].rounds.at(0).votes.size(), static_cast<std::size_t>(counted)) << said;
}

TEST_F(ClassProgramOnWindows, FoldersRostersAndClassesNamedOutsideTheAnsiCodePageStayAsNamed)
{
    // "Şule" has no place in the ANSI code pages of western Europe, "ß" has.
    const fs::path folder = m_dir / PathOfText("Stunden Şule ü");
    const fs::path roster = m_dir / PathOfText("Klasse 7ß.csv");
    // A header without students is enough, since only the names of the file and the folder matter
    // here.
    std::ofstream(roster) << "id_code,name,student_id\n";
    {
        ClassChild child("run --demo --roster " + Quoted(roster) + " --folder " + Quoted(folder));
        ASSERT_TRUE(child.WaitForOutput("lesson file: ")) << child.Err();
        child.Write("open\r\nquit\r\n");
        ASSERT_EQ(child.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << child.Err();
        EXPECT_NE(child.Out().find("lesson file: " + Shown(folder)), std::string::npos) << child.Out();
    }
    ASSERT_TRUE(fs::is_directory(folder));
    std::vector<fs::path> lessons;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        lessons.push_back(entry.path());
    ASSERT_EQ(lessons.size(), 1u);
    const std::string name = Shown(lessons[0].filename());
    // The class is named after the roster file. In the lesson's file name its space becomes a
    // hyphen, while the className checked at the end keeps "Klasse 7ß" as it is.
    EXPECT_NE(name.find("_Klasse-7ß.lesson"), std::string::npos) << name;

    const fs::path output = folder / PathOfText("Noten ü.csv");
    ClassChild exported("export " + Quoted(lessons[0]) + " --format results --output " + Quoted(output));
    ASSERT_EQ(exported.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << exported.Err();
    EXPECT_TRUE(fs::exists(output));
    std::string error;
    const std::optional<lesson::Lesson> kept = lesson::LoadLessonFile(lessons[0], error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->className, "Klasse 7ß");
}

// An export goes into a file: the names that Windows keeps for its devices,
// whatever their extension, are refused before anything is written.
TEST_F(ClassProgramOnWindows, AnExportToADevicesNameIsRefusedWithWhy)
{
    // The lesson is a valid one, so the refusal can come only from the output's name.
    const fs::path lesson = m_dir / "devices.lesson";
    ASSERT_TRUE(testing::sample::WriteLessonFile(lesson, testing::sample::MakeLesson()));
    // The name given, then the device the message must name: "nul.csv" is reported as NUL, so
    // neither case nor extension hides a device.
    const std::pair<const char*, const char*> cases[] = {
        {"NUL", "NUL"}, {"nul.csv", "NUL"}, {"COM1.csv", "COM1"}, {"con", "CON"}, {"LPT1", "LPT1"}};
    for (const auto& [output, device] : cases) {
        SCOPED_TRACE(output);
        ClassChild child("export " + Quoted(lesson) + " --format results --output " + output,
                         ClassConsoleProgramPath());
        EXPECT_EQ(child.Wait(), static_cast<DWORD>(console::ExitStatus::FileError));
        // Compares the whole error text, so an extra line or a CR before the LF would fail too.
        EXPECT_EQ(child.Err(), "ombrivote-class: cannot write '" + std::string(output) + "': " + device
                                   + " is the name of a device in Windows, not of a file, even with an extension "
                                     "such as "
                                   + device + ".csv: give another file name\n");
        EXPECT_EQ(child.Out(), "");
    }
}

// The windows program and its console twin run the same commands: output
// to the pipes they were handed, the same exit statuses, input read.
TEST_F(ClassProgramOnWindows, TheWindowsProgramAndItsConsoleTwinRunCommandsAlike)
{
    const fs::path empty = m_dir / "no lessons";
    fs::create_directories(empty);
    struct Case {
        std::string arguments;
        DWORD status;
        std::string out, err;  // a part of each, "" for any
    };
    const std::vector<Case> cases{
        {"--version", console::ExitStatus::Ok, "ombrivote-class", ""},
        {"list --folder " + Quoted(empty), console::ExitStatus::Ok, "no lessons in", ""},
        {"export " + Quoted(m_dir / "gone.lesson") + " --format results", console::ExitStatus::FileError, "",
         "gone.lesson"},
        {"--no-such-option", console::ExitStatus::Usage, "", "--no-such-option"},
    };
    for (const std::string& program : {ClassProgramPath(), ClassConsoleProgramPath()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(program + " " + c.arguments);
            ClassChild child(c.arguments, program);
            EXPECT_EQ(child.Wait(), c.status) << child.Err();
            // Searching for "" finds it at position 0, which is how an empty part accepts any
            // output.
            EXPECT_NE(child.Out().find(c.out), std::string::npos) << child.Out();
            EXPECT_NE(child.Err().find(c.err), std::string::npos) << child.Err();
        }
        SCOPED_TRACE(program + " run");
        // A folder each: lesson files are named by the minute.
        ClassChild run("run --demo --folder " + Quoted(m_dir / fs::path(program).extension().string().substr(1)),
                       program);
        ASSERT_TRUE(run.WaitForOutput("lesson file: ")) << run.Err();
        run.Write("open\r\nquit\r\n");
        EXPECT_EQ(run.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << run.Err();
        EXPECT_NE(run.Out().find("question 1"), std::string::npos) << run.Out();
    }
}

// Commands as PowerShell's `>` saves them (UTF-16 LE with a byte order
// mark, CR LF): every one is done. The title's U+011A holds the byte 0x1A,
// which a standard input in text mode takes as the end.
TEST_F(ClassProgramOnWindows, CommandsSavedByPowerShellAreTakenWhole)
{
    const std::u16string commands = u"open \u011Aerven\r\nclose\r\nkey B\r\nquit\r\n";
    std::string bytes = "\xFF\xFE";
    // Low byte first: U+011A becomes 0x1A, 0x01, and an ASCII letter is followed by a zero byte.
    for (const char16_t unit : commands)
        bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    ClassChild run("run --demo --folder " + Quoted(m_dir));
    ASSERT_TRUE(run.WaitForOutput("lesson file: ")) << run.Err();
    run.Write(bytes);
    EXPECT_EQ(run.Wait(), static_cast<DWORD>(console::ExitStatus::Ok)) << run.Err();
    EXPECT_EQ(run.Err(), "");
    // The key comes two lines after the title, so this shows that reading went on past the 0x1A
    // byte.
    EXPECT_NE(run.Out().find("question 1 key: B"), std::string::npos) << run.Out();
    EXPECT_NE(run.Out().find("lesson ended: 1 question"), std::string::npos) << run.Out();
}

}  // namespace
}  // namespace ombrivote
