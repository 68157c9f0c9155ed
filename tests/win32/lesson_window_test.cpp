// The teacher's window in Win32 under Wine (or on Windows), on the
// simulated base: one question run from the keyboard alone through the
// program's pump, keys typed into the title staying the title's, the chart
// shown and hidden, the controls following the window's size, the close.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "program/path_text.h"
#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "tests/support/sim_rig.h"
#include "tests/support/window_places.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/registration_controls.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {
namespace {

namespace fs = std::filesystem;
using namespace lesson_window;

RECT PlaceIn(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct Win32LessonRig {
    bool prepared = Win32IdWindows::PrepareSystem();
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { window->OnEngineEvent(event); }};
    testing::SimRig& rig = lesson.rig;
    const fs::path& file = lesson.file;
    testing::RecordedEnd end;
    Win32EventPump pump{end};
    Win32Desktop desktop{"Ombrivote lesson"};
    Win32Window view{LessonWindowLayout()};
    std::unique_ptr<LessonWindowBehaviour> window;

    Win32LessonRig()
    {
        window = std::make_unique<LessonWindowBehaviour>(*lesson.engine, view, desktop, lesson.Clock());
        view.Bind(*window);
        desktop.AddWindow(view);
    }
    ~Win32LessonRig() { desktop.RemoveWindow(view); }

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
    bool Shown(std::string_view control) const { return IsWindowVisible(view.Control(control)); }
};

TEST(Win32LessonWindow, OneQuestionFromTheKeyboardAlone)
{
    Win32LessonRig r;
    ASSERT_TRUE(r.window->Start());
    ASSERT_TRUE(IsWindowVisible(r.view.Handle()));
    HWND open = r.view.Control(btnOpen);

    r.Key(open, VK_SPACE);
    EXPECT_EQ(r.view.Text(btnOpen), "Close (Space)");
    EXPECT_FALSE(r.Shown(chtAnswers));
    ASSERT_TRUE(r.rig.base.Press(lesson::Ann, 'c'));
    ASSERT_TRUE(r.rig.base.Press(lesson::Bob, 'a'));
    ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(lblCount) == "2 of 2 answered"; })) << r.view.Text(lblCount);

    r.Key(open, 'S');
    EXPECT_TRUE(r.Shown(chtAnswers));
    // Typed into the title, a letter is the title's, not a key.
    r.Key(r.view.Control(txtTitle), 'S');
    EXPECT_TRUE(r.Shown(chtAnswers));
    EXPECT_EQ(r.view.Text(btnOpen), "Close (Space)");

    r.Key(open, VK_SPACE);
    EXPECT_EQ(r.view.Text(btnOpen), "Open question 2 (Space)");
    r.Key(open, 'C');
    EXPECT_EQ(r.view.Text(KeyButton('C')), "C \u2713");

    SendMessageW(r.view.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(r.window->Finished());
    EXPECT_FALSE(IsWindowVisible(r.view.Handle()));
    std::string error;
    const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(r.file, error);
    ASSERT_TRUE(lesson) << error;
    ASSERT_EQ(lesson->questions.size(), 1u);
    EXPECT_EQ(lesson->questions[0].key.Text(), "C");
    EXPECT_EQ(lesson->questions[0].rounds.at(0).votes.size(), 2u);
    EXPECT_TRUE(lesson->ended);
}

TEST(Win32LessonWindow, TheChartAndTheListsFollowTheWindowsSize)
{
    Win32LessonRig r;
    ASSERT_TRUE(r.window->Start());
    const RECT chart = PlaceIn(r.view.Control(chtAnswers));
    const RECT waiting = PlaceIn(r.view.Control(lblWaiting));
    const RECT open = PlaceIn(r.view.Control(btnOpen));
    RECT outer{};
    GetWindowRect(r.view.Handle(), &outer);
    RECT before{};
    GetClientRect(r.view.Handle(), &before);
    SetWindowPos(r.view.Handle(), nullptr, 0, 0, outer.right - outer.left + 80, outer.bottom - outer.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT after{};
    GetClientRect(r.view.Handle(), &after);
    const LONG wider = after.right - before.right;
    const LONG taller = after.bottom - before.bottom;
    ASSERT_GT(wider, 0);
    ASSERT_GT(taller, 0);
    const RECT grown = PlaceIn(r.view.Control(chtAnswers));
    EXPECT_EQ(grown.right - chart.right, wider);
    EXPECT_EQ(grown.bottom - chart.bottom, taller);
    EXPECT_EQ(grown.left, chart.left);
    EXPECT_EQ(PlaceIn(r.view.Control(lblWaiting)).left - waiting.left, wider);
    EXPECT_EQ(PlaceIn(r.view.Control(btnOpen)).left, open.left);
    SendMessageW(r.view.Handle(), WM_CLOSE, 0, 0);
}

// After a title is typed, Enter, Esc or a click on the window's ground (or
// on a label, which passes its clicks to the window) gives the lesson's keys
// back: the window has the focus, and B and Space are keys again.
TEST(Win32LessonWindow, EnterEscAndAClickOutsideTheTitleGiveTheKeysBack)
{
    Win32LessonRig r;
    ASSERT_TRUE(r.window->Start());
    HWND title = r.view.Control(txtTitle);
    HWND window = r.view.Handle();
    const auto post = [&](HWND to, UINT message, WPARAM w, LPARAM l) {
        PostMessageW(to, message, w, l);
        r.PumpUntil([] { return false; }, 100);
    };
    const auto leave = [&](HWND to, UINT message, WPARAM w, LPARAM l) { PostMessageW(to, message, w, l); };
    const struct {
        const char* how;
        std::function<void()> leave;
        WPARAM then;
        std::function<bool()> done;
    } cases[] = {
        {"Enter", [&] { leave(title, WM_KEYDOWN, VK_RETURN, 1); }, 'B',
         [&] { return r.view.Text(KeyButton('B')) != "B"; }},
        {"Esc", [&] { leave(title, WM_KEYDOWN, VK_ESCAPE, 1); }, VK_SPACE,
         [&] { return r.view.Text(btnOpen) == "Close (Space)"; }},
        {"a click on the window's ground", [&] { leave(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4)); }, 'S',
         [&] { return r.Shown(chtAnswers); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SetFocus(title);
        ASSERT_EQ(GetFocus(), title);
        for (const wchar_t letter : std::wstring(L"Bees"))
            PostMessageW(title, WM_CHAR, letter, 1);
        ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(txtTitle) == "Bees"; })) << r.view.Text(txtTitle);
        c.leave();
        ASSERT_TRUE(r.PumpUntil([&] { return GetFocus() != title; })) << "the title kept the focus";
        EXPECT_EQ(GetFocus(), window);
        post(window, WM_KEYDOWN, c.then, 1);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(r.view.Text(txtTitle), "Bees");
        SendMessageW(title, EM_SETSEL, 0, -1);
    }
    RECT label{};
    GetWindowRect(r.view.Control(lblKey), &label);
    EXPECT_EQ(SendMessageW(r.view.Control(lblKey), WM_NCHITTEST, 0, MAKELPARAM(label.left + 2, label.top + 2)),
              HTTRANSPARENT);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(r.lesson.FileLesson().questions.at(0).title, "Bees");
}

// The window is no smaller than its minimum, at which, as on half of a
// laptop's screen, every control stands clear of the others and shows its
// longest text whole in the fonts of Windows; controls a resize moves are
// drawn again at once; its title names the class.
TEST(Win32LessonWindow, AtItsSmallestAndOnHalfALaptopEveryControlShowsWhole)
{
    namespace places = testing::lesson_window_places;
    Win32LessonRig r;
    ASSERT_TRUE(r.window->Start());
    HWND window = r.view.Handle();
    wchar_t caption[128]{};
    GetWindowTextW(window, caption, 128);
    EXPECT_EQ(std::wstring(caption), L"7b \u2013 Ombrivote lesson");
    const auto client = [&] {
        RECT inside{};
        GetClientRect(window, &inside);
        return ScreenSize{inside.right, inside.bottom};
    };
    SetWindowPos(window, nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    const ScreenSize smallest = client();
    EXPECT_EQ(smallest.width, r.view.Pixels(LessonWindowLayout().minClientWidth));
    EXPECT_EQ(smallest.height, r.view.Pixels(LessonWindowLayout().minClientHeight));
    for (const auto& [name, text] : places::LongestTexts())
        r.view.SetText(name, text);

    HDC dc = GetDC(window);
    for (const bool half : {false, true}) {
        SCOPED_TRACE(half ? "half of a laptop's screen" : "the smallest");
        if (half) {
            // Drawn, so that what the resize leaves to draw is its own.
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SetWindowPos(window, nullptr, 0, 0, places::HalfLaptopOuter.width, places::HalfLaptopOuter.height,
                         SWP_NOMOVE | SWP_NOZORDER);
            RECT pending{};
            HWND moved = r.view.Control(lblWaitingCaption);
            ASSERT_TRUE(GetUpdateRect(moved, &pending, FALSE)) << "the moved caption is not drawn again";
            RECT whole{};
            GetClientRect(moved, &whole);
            EXPECT_TRUE(EqualRect(&pending, &whole));
        }
        std::vector<testing::ControlPlace> placed;
        for (const ControlLayout& control : LessonWindowLayout().controls) {
            HWND hwnd = r.view.Control(control.name);
            if (!hwnd)
                continue;
            const RECT at = PlaceIn(hwnd);
            placed.push_back({std::string(control.name), {at.left, at.top, at.right - at.left, at.bottom - at.top}});
            if (control.kind != ControlKind::Button && control.kind != ControlKind::Label)
                continue;
            wchar_t text[512]{};
            const int length = GetWindowTextW(hwnd, text, 512);
            if (length == 0)
                continue;
            const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
            RECT needed{0, 0, at.right - at.left, 0};
            DrawTextW(dc, text, length, &needed,
                      DT_CALCRECT | DT_NOPREFIX | (control.wraps ? DT_WORDBREAK : DT_SINGLELINE));
            SelectObject(dc, before);
            const int margin = control.kind == ControlKind::Button ? 8 : 0;
            EXPECT_LE(needed.right + margin, at.right - at.left) << control.name << ": " << r.view.Text(control.name);
            EXPECT_LE(needed.bottom, at.bottom - at.top) << control.name << ": " << r.view.Text(control.name);
        }
        for (const std::string& fault : testing::PlacementFaults(placed, client(), places::ShownTogether))
            ADD_FAILURE() << fault;
    }
    ReleaseDC(window, dc);
    SendMessageW(window, WM_CLOSE, 0, 0);
}

// The remotes not on the roster in their own colour on the window's ground,
// as Qt draws them, though the label has no background of its own; a label
// with neither keeps the system's colours.
TEST(Win32LessonWindow, ALabelsOwnTextColourWithoutABackground)
{
    Win32LessonRig r;
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(4, 5, 6));
    const LRESULT brush = SendMessageW(r.view.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(r.view.Control(lblUnknown)));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(dc), RGB(0xa0, 0x10, 0x10));
    SetTextColor(dc, RGB(4, 5, 6));
    SendMessageW(r.view.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(r.view.Control(lblWaiting)));
    EXPECT_NE(GetTextColor(dc), RGB(0xa0, 0x10, 0x10));
    DeleteDC(dc);
}

// Whether `font` draws every character of `text` (GetGlyphIndicesW marks a
// missing glyph with 0xFFFF).
bool DrawsAll(HFONT font, const std::wstring& text)
{
    HDC dc = GetDC(nullptr);
    const HGDIOBJ before = SelectObject(dc, font);
    std::wstring indices(text.size(), L'\0');
    const DWORD got = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                       reinterpret_cast<WORD*>(indices.data()), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
    return got == text.size() && indices.find(static_cast<wchar_t>(0xFFFF)) == std::wstring::npos;
}

// A face that lacks the tick, as Wine's Tahoma (Debian's fonts-wine) and
// Windows' own "MS Sans Serif" do, given to a key button: the correct
// letter's button shows a mark its font draws, not a box.
TEST(Win32LessonWindow, TheCorrectLettersMarkIsOneTheButtonsFontDraws)
{
    const wchar_t* const file = L"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf";
    ASSERT_GT(AddFontResourceExW(file, FR_PRIVATE, nullptr), 0) << "Wine's fonts (fonts-wine) are not installed";
    LOGFONTW logical{};
    logical.lfHeight = -15;
    wcsncpy(logical.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&logical);
    ASSERT_FALSE(DrawsAll(font, L"\u2713")) << "the face loaded is not one that lacks the tick";
    {
        Win32LessonRig r;
        ASSERT_TRUE(r.window->Start());
        HWND button = r.view.Control(KeyButton('C'));
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        r.Key(r.view.Control(btnOpen), 'C');
        wchar_t text[64]{};
        GetWindowTextW(button, text, 64);
        const std::wstring shown = text;
        EXPECT_GT(shown.size(), 2u) << "no mark on the button";
        EXPECT_EQ(shown.substr(0, 2), L"C ");
        EXPECT_TRUE(DrawsAll(font, shown)) << r.view.Text(KeyButton('C'));
        // Taken away again, the mark goes.
        r.Key(r.view.Control(btnOpen), 'C');
        EXPECT_EQ(r.view.Text(KeyButton('C')), "C");
    }
    DeleteObject(font);
    RemoveFontResourceExW(file, FR_PRIVATE, nullptr);
}

// "MS Sans Serif" exists as bitmaps of up to 24 points; a pupil's name
// shown large (44 points) in that face would be stretched bitmap dots, so it
// takes a scalable face while the window's smaller texts keep theirs.
TEST(Win32LessonWindow, TextsLargerThanTheBitmapFaceTakeAScalableOne)
{
    Win32LessonRig r;
    ASSERT_TRUE(r.window->Start());
    auto faceOf = [&](std::string_view control) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(r.view.Control(control), WM_GETFONT, 0, 0));
        LOGFONTW logical{};
        GetObjectW(font, sizeof logical, &logical);
        return std::wstring(logical.lfFaceName);
    };
    EXPECT_EQ(faceOf(registration::lblRegName), L"Arial");
    EXPECT_EQ(faceOf(lblQuestion), L"MS Sans Serif");
}

// Registration mode from the keyboard alone: G, the name typed in, the
// remote pressed, its name shown, Esc back to the lesson.
TEST(Win32LessonWindow, RegistrationFromTheKeyboardAlone)
{
    Win32LessonRig r;
    ASSERT_TRUE(r.window->Start());
    HWND open = r.view.Control(btnOpen);
    EXPECT_FALSE(r.Shown(registration::lblRegPrompt));
    r.Key(open, 'G');
    ASSERT_TRUE(r.Shown(registration::lblRegPrompt));
    EXPECT_EQ(r.view.Text(registration::lblRegPrompt), "Press any button on your remote");
    EXPECT_FALSE(r.Shown(chtAnswers));
    ASSERT_TRUE(r.Shown(registration::txtRegName));
    // Typed into the name's box, G is a letter of the name.
    HWND typed = r.view.Control(registration::txtRegName);
    SetFocus(typed);
    for (const wchar_t c : std::wstring(L"Gus")) {
        PostMessageW(typed, WM_CHAR, c, 1);
    }
    ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(registration::txtRegName) == "Gus"; }))
        << r.view.Text(registration::txtRegName);
    EXPECT_TRUE(r.Shown(registration::lblRegPrompt));
    ASSERT_TRUE(r.rig.base.Press(lesson::Stray, 'a'));
    ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(registration::lblRegName) == "Gus"; }))
        << r.view.Text(registration::lblRegName);
    r.Key(open, VK_ESCAPE);
    EXPECT_FALSE(r.Shown(registration::lblRegPrompt));
    const lesson::Pupil* pupil = r.lesson.engine->PupilOf("01020300");
    ASSERT_NE(pupil, nullptr);
    EXPECT_EQ(pupil->name, "Gus");
    SendMessageW(r.view.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(r.lesson.FileLesson().roster.at(2).name, "Gus");
}

}  // namespace
}  // namespace ombrivote::win32
