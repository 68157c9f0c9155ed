// ombrivote-class's windows in Win32, run in the test's process as the
// program runs them: a lesson window without a base says so in the
// teacher's words and leaves no lesson file; a window that Windows refuses
// leaves none either and ends with its own exit status; started without
// options, the start window comes first, and no base there leads on to
// the demo's base, with no file left of the start that found none; the
// roster remembered from the last start is offered and kept; options that
// the program refuses are told in a box.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "classroom/class_settings.h"
#include "console/exit_status.h"
#include "lesson/lesson_store.h"
#include "link/wide_text_windows.h"
#include "program/base_texts.h"
#include "program/path_text.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/message_box_watcher_windows.h"
#include "tests/support/refused_window_windows.h"
#include "tests/votelog/scripted_console.h"
#include "ui/lesson/class_window.h"

namespace ombrivote {
namespace {

namespace fs = std::filesystem;
using namespace console::ExitStatus;
using win32::Narrow;
using win32::Widen;

// The program's parts on a HID bus with no base (or with `base` on it),
// its folders in a fresh one.
struct ClassWindowRig {
    sim::SimulatedBase* base = nullptr;
    testing::LessonFolder folder;
    testing::ScriptedConsole console;
    classroom::ClassSystem system{
        console,
        [this] {
            auto bus = std::make_unique<sim::SimulatedHidBus>();
            if (base)
                bus->AddBase(*base);
            return bus;
        },
        [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        }};
    std::ostringstream err;

    explicit ClassWindowRig(sim::SimulatedBase* on = nullptr) : base(on)
    {
        _wputenv_s(L"LOCALAPPDATA", (folder.Path() / "local").c_str());
        _wputenv_s(L"APPDATA", (folder.Path() / "roaming").c_str());
    }
    ~ClassWindowRig()
    {
        _wputenv_s(L"LOCALAPPDATA", L"");
        _wputenv_s(L"APPDATA", L"");
    }
    std::vector<fs::path> LessonFiles() const
    {
        std::vector<fs::path> files;
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path(), ignored))
            if (entry.path().extension() == ".lesson")
                files.push_back(entry.path());
        return files;
    }
    // The lesson of the one lesson file; nothing, with a failure, otherwise.
    std::optional<lesson::Lesson> OnlyLesson() const
    {
        const std::vector<fs::path> files = LessonFiles();
        if (files.size() != 1) {
            ADD_FAILURE() << files.size() << " lesson files, not one";
            return std::nullopt;
        }
        std::string error;
        std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(files[0], error);
        if (!lesson)
            ADD_FAILURE() << error;
        return lesson;
    }
};

TEST(ClassWindow, WithoutABaseTheTeachersMessageAndNoLessonFile)
{
    ClassWindowRig r;
    classroom::ClassOptions options;
    options.className = "7b";
    options.lessonPath = Shown(r.folder / "7b.lesson");
    testing::MessageBoxWatcher watcher;
    const int status = RunLessonWindow(options, r.system, r.err);
    const testing::SeenMessageBox& seen = watcher.Stop();
    EXPECT_EQ(status, NoBase);
    ASSERT_TRUE(seen.found) << "no message box";
    EXPECT_EQ(seen.title, Widen(base_texts::NoBaseTitle));
    EXPECT_EQ(seen.text, Widen(std::string(base_texts::NoBaseLine1) + "\r\n" + std::string(base_texts::NoBaseLine2)));
    EXPECT_TRUE(r.LessonFiles().empty());
    EXPECT_NE(r.err.str().find(base_texts::NoBaseLine1), std::string::npos) << r.err.str();
}

// Thread timers, delivered by the box's own message loop: the first stops
// the run as the console's Ctrl-C does once a box stands; the second
// answers a box still there after 10 s, which the test then fails.
testing::ScriptedConsole* g_console = nullptr;
bool g_boxShown = false;
bool g_boxWaited = false;
void CALLBACK StopOnceABoxStands(HWND, UINT, UINT_PTR, DWORD)
{
    if (testing::ShownDialogOf(GetCurrentThreadId())) {
        g_boxShown = true;
        g_console->stop = true;
    }
}
void CALLBACK AnswerABoxLeftStanding(HWND, UINT, UINT_PTR, DWORD)
{
    if (const HWND box = testing::ShownDialogOf(GetCurrentThreadId())) {
        g_boxWaited = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

TEST(ClassWindow, WithoutABaseTheBoxEndsOnAConsoleStop)
{
    ClassWindowRig r;
    classroom::ClassOptions options;
    options.className = "7b";
    options.lessonPath = Shown(r.folder / "7b.lesson");
    g_console = &r.console;
    g_boxShown = g_boxWaited = false;
    const UINT_PTR stopper = SetTimer(nullptr, 0, 20, &StopOnceABoxStands);
    const UINT_PTR limit = SetTimer(nullptr, 0, 10000, &AnswerABoxLeftStanding);
    const int status = RunLessonWindow(options, r.system, r.err);
    KillTimer(nullptr, stopper);
    KillTimer(nullptr, limit);
    EXPECT_TRUE(g_boxShown) << "no message box";
    EXPECT_FALSE(g_boxWaited) << "the box waited for its OK after the stop";
    EXPECT_EQ(status, NoBase);
    EXPECT_TRUE(r.LessonFiles().empty());
}

// Started from a shortcut whose roster has gone, the program cannot open
// the lesson: it says why in a box (nobody reads the error stream of a
// program started from the desktop) as well as on that stream.
TEST(ClassWindow, ALessonThatCannotBeOpenedIsToldInABox)
{
    ClassWindowRig r;
    classroom::ClassOptions options;
    options.rosterPath = Shown(r.folder / "moved away.csv");
    testing::MessageBoxWatcher watcher;
    const int status = RunLessonWindow(options, r.system, r.err);
    const testing::SeenMessageBox& seen = watcher.Stop();
    EXPECT_EQ(status, FileError);
    ASSERT_TRUE(seen.found) << "no message box; the error stream had: " << r.err.str();
    const std::string text = Narrow(seen.text);
    EXPECT_NE(text.find("moved away.csv"), std::string::npos) << text;
    EXPECT_EQ(text.find("ombrivote-class: "), std::string::npos) << "the console's form of the line: " << text;
    EXPECT_NE(r.err.str().find("moved away.csv"), std::string::npos) << r.err.str();
    EXPECT_TRUE(r.LessonFiles().empty());
}

// Options of a shortcut that the program refuses are told in a box, in a
// teacher's words, where nobody reads the error stream.
TEST(ClassWindow, RefusedOptionsAreToldInABox)
{
    testing::MessageBoxWatcher watcher;
    SayRefusedOptions("unknown option '--rooster'");
    const testing::SeenMessageBox& seen = watcher.Stop();
    ASSERT_TRUE(seen.found) << "no message box";
    const std::string text = Narrow(seen.text);
    EXPECT_NE(text.find("shortcut or menu entry"), std::string::npos) << text;
    EXPECT_NE(text.find("unknown option '--rooster'."), std::string::npos) << text;
}

TEST(ClassWindow, AWindowThatCannotBeMadeLeavesNoLessonFileAndSaysSo)
{
    for (const wchar_t* refused : {L"OmbrivoteWindow", L"Button"}) {
        SCOPED_TRACE(Narrow(refused));
        ClassWindowRig r;
        classroom::ClassOptions options;
        options.demo = true;
        options.lessonPath = Shown(r.folder / "demo.lesson");
        std::optional<testing::RefusedWindow> refusing(std::in_place, refused);
        ASSERT_TRUE(refusing->Hooked());
        testing::MessageBoxWatcher watcher;
        const int status = RunLessonWindow(options, r.system, r.err);
        const testing::SeenMessageBox& seen = watcher.Stop();
        ASSERT_TRUE(refusing->Refused()) << "no such window was made";
        refusing.reset();

        EXPECT_EQ(status, NoWindow);
        ASSERT_TRUE(seen.found) << "no message box";
        EXPECT_NE(seen.text.find(L"The program cannot open its windows"), std::wstring::npos) << Narrow(seen.text);
        EXPECT_TRUE(r.LessonFiles().empty());
        EXPECT_NE(r.err.str().find("could not be made"), std::string::npos) << r.err.str();
    }
}

// The top-level windows of the program's class that this process shows.
std::vector<HWND> ShownWindows(DWORD thread)
{
    std::vector<HWND> found;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM list) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) == L"OmbrivoteWindow" && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A teacher at the keyboard, from a thread of its own, while the program
// runs: `inStart` posts the keys to the start window, then the lesson
// window that follows is closed. Each step waits at most 10 s for its
// window; what never came is returned.
std::string RunAsTeacher(ClassWindowRig& r, int& status, const std::function<void(HWND)>& inStart,
                         bool openAQuestion = true)
{
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> stop = false;
    std::string failed;
    std::thread teacher([&] {
        const auto waitFor = [&](const std::function<bool(const std::vector<HWND>&)>& ready, const char* what) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!stop && std::chrono::steady_clock::now() < deadline) {
                const std::vector<HWND> shown = ShownWindows(thread);
                if (ready(shown))
                    return shown.front();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (failed.empty())
                failed = what;
            return HWND{};
        };
        HWND start = waitFor([](const auto& shown) { return shown.size() == 1; }, "the start window");
        if (!start)
            return;
        inStart(start);
        HWND lessonWindow = waitFor([&](const auto& shown) { return shown.size() == 1 && shown.front() != start; },
                                    "the lesson window");
        // Space opens question 1 before the close, which closes it.
        if (lessonWindow && openAQuestion)
            PostMessageW(lessonWindow, WM_KEYDOWN, VK_SPACE, 1);
        if (lessonWindow)
            PostMessageW(lessonWindow, WM_CLOSE, 0, 0);
    });
    status = RunLessonWindow({}, r.system, r.err, true);
    stop = true;
    teacher.join();
    return failed;
}

// Alt and a letter, to the window's dialog manager.
void Alt(HWND window, wchar_t letter)
{
    PostMessageW(window, WM_SYSCHAR, letter, LPARAM{1} << 29 | 1);
}

// Alt+S in the start window, then the lesson window closed: the lesson made.
std::optional<lesson::Lesson> StartedByAltS(ClassWindowRig& r)
{
    int status = -1;
    const std::string never = RunAsTeacher(r, status, [](HWND start) { Alt(start, L's'); });
    EXPECT_EQ(never, "") << "never shown";
    EXPECT_EQ(status, Ok) << r.err.str();
    return r.OnlyLesson();
}

// `bytes` written to `file`, its folder made.
fs::path Written(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return file;
}

TEST(ClassWindow, StartedWithoutOptionsNoBaseLeadsOnToTheDemoBase)
{
    ClassWindowRig r;
    int status = -1;
    // Alt+S finds no base, Alt+D takes the demo's.
    const std::string never = RunAsTeacher(r, status, [](HWND start) {
        Alt(start, L's');
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Alt(start, L'd');
    });
    ASSERT_EQ(never, "") << "never shown";
    EXPECT_EQ(status, Ok) << r.err.str();
    // One lesson file: the demo's, none of the start that found no base.
    const std::optional<lesson::Lesson> lesson = r.OnlyLesson();
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->className, "Demo class");
    EXPECT_TRUE(lesson->ended);
}

// Closed before any question, the lesson made for the window leaves no
// file to be offered as a lesson of today.
TEST(ClassWindow, ClosedBeforeAnyQuestionItLeavesNoLessonFile)
{
    ClassWindowRig r;
    int status = -1;
    const std::string never = RunAsTeacher(
        r, status,
        [](HWND start) {
            Alt(start, L's');
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Alt(start, L'd');
        },
        false);
    ASSERT_EQ(never, "") << "never shown";
    EXPECT_EQ(status, Ok) << r.err.str();
    EXPECT_TRUE(r.LessonFiles().empty()) << r.LessonFiles().size() << " lesson files";
}

TEST(ClassWindow, TheRememberedRosterIsOfferedAndKeptForNextTime)
{
    sim::SimulatedBase base;
    ClassWindowRig r(&base);
    const fs::path roster = Written(r.folder / "7B.csv", "id_code,name\n12ABCD74,Ann Smith\n4A3F2154,Ben Okafor\n");
    const fs::path settings = Written(classroom::ClassSettingsFile(classroom::UserSettingsFolder()),
                                      "colour=blue\nlast-roster=" + Shown(roster) + "\n");
    const std::optional<lesson::Lesson> lesson = StartedByAltS(r);
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->className, "7B");
    EXPECT_EQ(lesson->roster.size(), 2u);
    // Written again by the start: the program's own lines only.
    std::ifstream in(settings, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written.find("colour"), std::string::npos) << written;
    EXPECT_EQ(classroom::ReadClassSettings(settings).lastRoster, Shown(roster));
}

// The question file remembered is offered beside the roster; the lesson
// starts with its questions, the one the remotes cannot answer is noted on
// the error stream, and the file is kept for the next start.
TEST(ClassWindow, TheRememberedQuestionFileIsOfferedAndTheLessonStartsWithItsQuestions)
{
    sim::SimulatedBase base;
    ClassWindowRig r(&base);
    const fs::path questions =
        Written(r.folder / "Light 7b.gift",
                "::Mirror:: What does a plane mirror do? {~Absorbs it =Reflects it ~Bends it}\n\n"
                "::Essay:: Write about light. {}\n\n"
                "::Red:: Which colour has the longest wavelength? {~Violet =Red}\n");
    const fs::path settings = Written(classroom::ClassSettingsFile(classroom::UserSettingsFolder()),
                                      "last-questions=" + Shown(questions) + "\n");
    const std::optional<lesson::Lesson> lesson = StartedByAltS(r);
    ASSERT_TRUE(lesson);
    ASSERT_EQ(lesson->questions.size(), 2u);
    EXPECT_EQ(lesson->questions[0].text, "What does a plane mirror do?");
    EXPECT_EQ(lesson->questions[0].options, (std::vector<std::string>{"Absorbs it", "Reflects it", "Bends it"}));
    EXPECT_EQ(lesson->questions[1].title, "Which colour has the longest wavelength?");
    EXPECT_NE(r.err.str().find("question skipped"), std::string::npos) << r.err.str();
    const classroom::ClassSettings kept = classroom::ReadClassSettings(settings);
    EXPECT_EQ(kept.lastQuestions, Shown(questions));
    EXPECT_EQ(kept.lastRoster, "");
}

}  // namespace
}  // namespace ombrivote
