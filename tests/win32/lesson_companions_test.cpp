// The lesson so far and the export window in Win32 under Wine (or on
// Windows), beside the teacher's window on the simulated base: built from
// their layouts, opened with O and X and closed with Esc from the keyboard
// alone, the list following the votes; the pupils' table read-only and
// scrolling both ways, the window's keys working in it; and the title saved
// by Enter or by leaving its box, not at each keystroke.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include <windows.h>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_exporter.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_lesson_companions.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {
namespace {

struct Win32CompanionsRig {
    bool prepared = Win32IdWindows::PrepareSystem();
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { window->OnEngineEvent(event); }};
    testing::RecordedEnd end;
    Win32EventPump pump{end};
    Win32Desktop desktop{"Ombrivote lesson"};
    Win32Window view{LessonWindowLayout()};
    std::unique_ptr<LessonWindowBehaviour> window =
        std::make_unique<LessonWindowBehaviour>(*lesson.engine, view, desktop, lesson.Clock());
    std::unique_ptr<Win32LessonCompanions> companions;

    Win32CompanionsRig()
    {
        view.Bind(*window);
        desktop.AddWindow(view);
        companions = std::make_unique<Win32LessonCompanions>(*window, desktop, lesson.engine->Model(),
                                                             LessonWindowExporter(lesson.engine->Model(), lesson.file),
                                                             ExportFileStem(lesson.engine->Model()));
    }
    ~Win32CompanionsRig()
    {
        companions.reset();
        desktop.RemoveWindow(view);
    }

    bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000)
    {
        return testing::PumpUntil(pump, done, limitMs);
    }
    // A key pressed on `control`, through the pump as the keyboard's come.
    void Key(HWND control, WPARAM key)
    {
        SetFocus(control);
        PostMessageW(control, WM_KEYDOWN, key, 1);
        PostMessageW(control, WM_KEYUP, key, 0xC0000001);
        PumpUntil([] { return false; }, 100);
    }
    std::string SavedTitle()
    {
        std::string error;
        const std::optional<lesson::Lesson> saved = lesson::LoadLessonFile(lesson.file, error);
        EXPECT_TRUE(saved) << error;
        return saved && !saved->questions.empty() ? saved->questions[0].title : std::string();
    }
};

TEST(Win32LessonCompanions, OpenedAndClosedFromTheKeyboard)
{
    Win32CompanionsRig r;
    ASSERT_TRUE(r.window->Start());
    Win32Window& soFar = r.companions->SoFarWindow();
    Win32Window& exporter = r.companions->ExportWindow();
    HWND open = r.view.Control(lesson_window::btnOpen);
    EXPECT_FALSE(IsWindowVisible(soFar.Handle()));

    r.Key(open, VK_SPACE);
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Ann, 'b'));
    ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(lesson_window::lblCount) == "1 of 2 answered"; }));
    r.Key(open, 'O');
    ASSERT_TRUE(IsWindowVisible(soFar.Handle()));
    EXPECT_EQ(soFar.Text(lesson_so_far::lblQuestions),
              "Question 1 (open): 1 answered, no correct answer marked, 1 not answered");
    // Refreshed as the votes come.
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Bob, 'c'));
    ASSERT_TRUE(r.PumpUntil([&] {
        return soFar.Text(lesson_so_far::lblQuestions).find("2 answered") != std::string::npos;
    })) << soFar.Text(lesson_so_far::lblQuestions);

    // X from the list, then Esc in each.
    r.Key(soFar.Control(lesson_so_far::btnExport), 'X');
    ASSERT_TRUE(IsWindowVisible(exporter.Handle()));
    EXPECT_EQ(exporter.Text(lesson_export::btnMoodle), "Grades for Moodle\u2026 (M)");
    r.Key(exporter.Control(lesson_export::btnResults), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(exporter.Handle()));
    r.Key(soFar.Control(lesson_so_far::btnClose), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(soFar.Handle()));
    // X from the teacher's window.
    r.Key(open, 'X');
    EXPECT_TRUE(IsWindowVisible(exporter.Handle()));
    EXPECT_FALSE(r.window->Finished());
    SendMessageW(r.view.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(r.window->Finished());
}

TEST(Win32LessonCompanions, ThePupilsTableIsReadOnlyAndTheWindowsKeysWorkInIt)
{
    Win32CompanionsRig r;
    ASSERT_TRUE(r.window->Start());
    Win32Window& soFar = r.companions->SoFarWindow();
    HWND open = r.view.Control(lesson_window::btnOpen);
    r.Key(open, VK_SPACE);
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Ann, 'b'));
    ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(lesson_window::lblCount) == "1 of 2 answered"; }));
    r.Key(open, 'O');
    ASSERT_TRUE(IsWindowVisible(soFar.Handle()));
    HWND table = soFar.Control(lesson_so_far::txtPupils);
    HWND lines = soFar.Control(lesson_so_far::lblQuestions);
    EXPECT_FALSE(IsWindowVisible(table));
    r.Key(soFar.Control(lesson_so_far::btnClose), 'P');
    ASSERT_TRUE(IsWindowVisible(table));
    EXPECT_FALSE(IsWindowVisible(lines));
    const LONG_PTR style = GetWindowLongPtrW(table, GWL_STYLE);
    EXPECT_NE(style & ES_READONLY, 0);
    EXPECT_NE(style & WS_HSCROLL, 0);
    const std::string shown = soFar.Text(lesson_so_far::txtPupils);
    EXPECT_TRUE(shown.starts_with("Pupil ")) << shown;
    EXPECT_TRUE(std::regex_search(shown, std::regex("\nAnn +B +0"))) << shown;

    // With the focus in the table, a letter is the window's key, not typed.
    r.Key(table, 'Q');
    EXPECT_EQ(soFar.Text(lesson_so_far::txtPupils), shown);
    EXPECT_FALSE(IsWindowVisible(table));
    EXPECT_TRUE(IsWindowVisible(lines));
    SendMessageW(r.view.Handle(), WM_CLOSE, 0, 0);
}

TEST(Win32LessonCompanions, TheTitleIsSavedByEnterOrByLeavingItsBox)
{
    Win32CompanionsRig r;
    ASSERT_TRUE(r.window->Start());
    HWND title = r.view.Control(lesson_window::txtTitle);
    // Typed (EN_CHANGE comes at once): not saved yet.
    SetFocus(title);
    SetWindowTextW(title, L"Bees");
    EXPECT_EQ(r.SavedTitle(), "");
    r.Key(title, VK_RETURN);
    EXPECT_EQ(r.SavedTitle(), "Bees");
    // Typed again, then the focus moved to a button: saved.
    SetFocus(title);
    SetWindowTextW(title, L"Wasps");
    EXPECT_EQ(r.SavedTitle(), "Bees");
    SetFocus(r.view.Control(lesson_window::btnOpen));
    EXPECT_EQ(r.SavedTitle(), "Wasps");
    SendMessageW(r.view.Handle(), WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace ombrivote::win32
