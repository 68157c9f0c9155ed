// The two windows as Win32 builds them, read back as a user would see them:
// client and control rectangles, texts, styles, the check box, the icon,
// the white fields; then one vote through the simulated base, and the close.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/bindings/id_window_scenarios.h"
#include "tests/support/base_frames.h"
#include "tests/support/message_box_watcher_windows.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "ui/id_window/form1_layout.h"
#include "ui/id_window/form2_layout.h"
#include "ui/win32/dpi_calls.h"
#include "ui/win32/win32_id_windows.h"

namespace ombrivote::win32 {
namespace {

using testing::RecordedEnd;

RECT ClientRect(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    return rect;
}

// A control's rectangle in its window's client area.
RECT PlaceInParent(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring WindowTextOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

LONG_PTR Style(HWND window)
{
    return GetWindowLongPtrW(window, GWL_STYLE);
}

struct Program {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    RecordedEnd end;
    std::unique_ptr<Win32IdWindows> program;

    explicit Program(bool withBase = true)
    {
        if (withBase)
            bus.AddBase(base);
        program = std::make_unique<Win32IdWindows>(bus, end);
    }

    // Delivers messages until `done` holds or `limitMs` have passed.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000)
    {
        return testing::PumpUntil(program->Pump(), done, limitMs);
    }

    // Delivers messages for `ms` milliseconds.
    void PumpFor(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
};

// Every drawn control of both windows stands where its layout puts it, at
// the window's DPI; the window's client area has the designed size.
TEST(Win32WindowsTest, ClientAreasAndControlsAsLaidOut)
{
    Program run;
    for (Win32Window* view : {&run.program->IdWindowView(), &run.program->StartupWindowView()}) {
        const WindowLayout& layout = view->Layout();
        SCOPED_TRACE(std::string(layout.name));
        const RECT client = ClientRect(view->Handle());
        EXPECT_EQ(client.right, view->Pixels(layout.clientWidth));
        EXPECT_EQ(client.bottom, view->Pixels(layout.clientHeight));
        for (const ControlLayout& control : layout.controls) {
            if (control.kind == ControlKind::Timer) {
                EXPECT_EQ(view->Control(control.name), nullptr);
                continue;
            }
            SCOPED_TRACE(std::string(control.name));
            HWND window = view->Control(control.name);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(GetParent(window), view->Handle()) << "frames hold no windows of their own";
            EXPECT_EQ(GetDlgCtrlID(window), Win32Window::ControlId(layout, control.name));
            int left = control.place.left;
            int top = control.place.top;
            if (const ControlLayout* frame = layout.Control(control.parent); !control.parent.empty() && frame) {
                left += frame->place.left;
                top += frame->place.top;
            }
            const RECT place = PlaceInParent(window);
            EXPECT_EQ(place.left, view->Pixels(left));
            EXPECT_EQ(place.top, view->Pixels(top));
            if (control.sizesToText) {
                EXPECT_GT(place.right - place.left, 0);
                EXPECT_GT(place.bottom - place.top, 0);
            } else {
                EXPECT_EQ(place.right - place.left, view->Pixels(control.place.width));
                EXPECT_EQ(place.bottom - place.top, view->Pixels(control.place.height));
            }
            EXPECT_EQ(view->Text(control.name), std::string(control.text));
            EXPECT_EQ((Style(window) & WS_VISIBLE) != 0, control.visible);
        }
    }
    // At 96 dpi, 15 twips to the pixel.
    if (run.program->IdWindowView().Pixels(1440) == 96) {
        const RECT client = ClientRect(run.program->IdWindowView().Handle());
        EXPECT_EQ(client.right, 387);
        EXPECT_EQ(client.bottom, 215);
    }
}

TEST(Win32WindowsTest, WindowStylesCaptionsAndIcon)
{
    Program run;
    HWND form2 = run.program->IdWindowView().Handle();
    HWND form1 = run.program->StartupWindowView().Handle();
    EXPECT_EQ(WindowTextOf(form2), L"Fobcode");
    EXPECT_EQ(WindowTextOf(form1), L"Form1");

    // Caption, system menu and close button; no minimise or maximise box,
    // not resizable.
    const LONG_PTR idStyle = Style(form2);
    EXPECT_EQ(idStyle & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(idStyle & WS_SYSMENU);
    EXPECT_FALSE(idStyle & WS_MINIMIZEBOX);
    EXPECT_FALSE(idStyle & WS_MAXIMIZEBOX);
    EXPECT_FALSE(idStyle & WS_THICKFRAME);

    // The program's own icon, 32 x 32 at 96 dpi.
    const auto icon = reinterpret_cast<HICON>(SendMessageW(form2, WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION));
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour = {};
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    if (run.program->IdWindowView().Pixels(1440) == 96) {
        EXPECT_EQ(colour.bmWidth, 32);
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(Win32Window::CogwheelIconResource), RT_GROUP_ICON), nullptr);

    // Form1 is disabled as a whole; its controls are not, so they are
    // drawn as they are.
    EXPECT_FALSE(IsWindowEnabled(form1));
    EXPECT_FALSE(run.program->StartupWindowView().WindowEnabled());
    EXPECT_TRUE(IsWindowEnabled(run.program->StartupWindowView().Control(form1::Command1)));
    EXPECT_TRUE(IsWindowEnabled(form2));
}

TEST(Win32WindowsTest, ControlsOfTheDesign)
{
    Program run;
    Win32Window& idWindow = run.program->IdWindowView();
    Win32Window& panel = run.program->StartupWindowView();

    HWND check = idWindow.Control(form2::ckLCD);
    EXPECT_EQ(Style(check) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(idWindow.Checked(form2::ckLCD));

    EXPECT_EQ(Style(idWindow.Control(form2::lblFobcode)) & SS_TYPEMASK, SS_CENTER);
    EXPECT_EQ(Style(idWindow.Control(form2::lblVote)) & SS_TYPEMASK, SS_CENTER);
    EXPECT_EQ(Style(idWindow.Control(form2::Label3)) & SS_TYPEMASK, SS_LEFT) << "wraps";
    EXPECT_EQ(Style(panel.Control(form1::lblVote)) & SS_TYPEMASK, SS_CENTER);

    EXPECT_EQ(SendMessageW(panel.Control(form1::txtLCD1), EM_GETLIMITTEXT, 0, 0), 16);
    EXPECT_EQ(Style(panel.Control(form1::Frame1)) & BS_TYPEMASK, BS_GROUPBOX);
    EXPECT_EQ(Style(panel.Control(form1::cmdSetFreq)) & BS_TYPEMASK, BS_PUSHBUTTON);

    // The two fields: black on white, through WM_CTLCOLORSTATIC.
    HDC dc = CreateCompatibleDC(nullptr);
    for (const std::string_view field : {form2::lblFobcode, form2::lblVote}) {
        SetBkColor(dc, RGB(1, 2, 3));
        SetTextColor(dc, RGB(4, 5, 6));
        const LRESULT brush = SendMessageW(idWindow.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(idWindow.Control(field)));
        LOGBRUSH fill = {};
        ASSERT_NE(brush, 0);
        GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(fill), &fill);
        EXPECT_EQ(fill.lbColor, RGB(255, 255, 255));
        EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
        EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    }
    DeleteDC(dc);

    // "MS Sans Serif" at the design's sizes where the design names it.
    const auto fontOf = [](HWND control) {
        LOGFONTW font = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
        return font;
    };
    const LOGFONTW prompt = fontOf(idWindow.Control(form2::Label3));
    EXPECT_STREQ(prompt.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(prompt.lfHeight, -MulDiv(135, static_cast<int>(idWindow.Pixels(1440)), 720));
    EXPECT_EQ(prompt.lfWeight, FW_NORMAL);
    EXPECT_EQ(fontOf(idWindow.Control(form2::lblFobcode)).lfHeight, -idWindow.Pixels(1440) / 3);  // 24 pt
    EXPECT_STRNE(fontOf(panel.Control(form1::Command1)).lfFaceName, L"MS Sans Serif");
}

std::wstring FaceOf(HWND control)
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    return logical.lfFaceName;
}

// Wine's bitmap "MS Sans Serif" (fonts-wine) is 16 pixels high at most: a
// text in that face at a larger height for the window's DPI takes Arial, one
// within the bitmaps' heights keeps the face. Decided in pixels: at 96 DPI
// 12 points are 16 pixels, 12.75 points 17. (8 points is the window's
// default font, the system's own.) The ID window's own texts
// (13.5 to 24 points) are all above, and the ID code is drawn full size.
TEST(Win32WindowsTest, TextsAboveTheBitmapFacesLargestHeightTakeArial)
{
    const wchar_t* const file = L"Z:\\usr\\share\\wine\\fonts\\sserife.fon";
    ASSERT_GT(AddFontResourceExW(file, FR_PRIVATE, nullptr), 0) << "Wine's fonts (fonts-wine) are not installed";
    {
        const std::array<double, 5> sizes{10, 12, 12.75, 18, 24};
        std::array<ControlLayout, sizes.size()> labels{};
        std::array<std::string, sizes.size()> names{};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            names[i] = "label" + std::to_string(i);
            labels[i] = {.name = names[i],
                         .text = "12ABCD74",
                         .place = {0, static_cast<int>(i) * 600, 3000, 600},
                         .font = LayoutFont{"MS Sans Serif", sizes[i]}};
        }
        const WindowLayout layout{
            .name = "Sizes", .caption = "Sizes", .clientWidth = 3000, .clientHeight = 3000, .controls = labels};
        Win32Window window(layout);
        const UINT dpi = DpiCalls::System().ForWindow(window.Handle());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            SCOPED_TRACE(sizes[i]);
            const long pixels = std::lround(sizes[i] * dpi / 72);
            EXPECT_EQ(FaceOf(window.Control(names[i])), pixels > 16 ? L"Arial" : L"MS Sans Serif") << pixels << " px";
        }
    }
    {
        Program run;
        Win32Window& idWindow = run.program->IdWindowView();
        for (const std::string_view control :
             {form2::Label3, form2::Label1, form2::Label2, form2::lblFobcode, form2::lblVote}) {
            SCOPED_TRACE(control);
            EXPECT_EQ(FaceOf(idWindow.Control(control)), L"Arial");
        }
        EXPECT_EQ(FaceOf(run.program->StartupWindowView().Control(form1::lblVote)), L"Arial");
        // Arial runs wider than the bitmaps the design made room for: the
        // prompt keeps within its lines, and each caption ends before the
        // white field beside it.
        const auto extentOf = [&](std::string_view control) {
            const HWND label = idWindow.Control(control);
            const RECT place = PlaceInParent(label);
            HDC dc = GetDC(label);
            const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
            const std::wstring text = WindowTextOf(label);
            const bool wraps = idWindow.Layout().Control(control)->wraps;
            RECT extent{0, 0, place.right - place.left, 0};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                      DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
            SelectObject(dc, before);
            ReleaseDC(label, dc);
            OffsetRect(&extent, place.left, place.top);
            return std::make_pair(extent, place);
        };
        const auto [prompt, promptPlace] = extentOf(form2::Label3);
        EXPECT_LE(prompt.bottom, promptPlace.bottom) << "the prompt's lines run below its place";
        EXPECT_LE(prompt.right, promptPlace.right);
        const std::pair<std::string_view, std::string_view> besides[] = {{form2::Label1, form2::lblFobcode},
                                                                         {form2::Label2, form2::lblVote}};
        for (const auto& [caption, field] : besides) {
            SCOPED_TRACE(caption);
            EXPECT_LT(extentOf(caption).first.right, PlaceInParent(idWindow.Control(field)).left);
        }
    }
    RemoveFontResourceExW(file, FR_PRIVATE, nullptr);
}

// Start, one vote through the simulated base into the two captions and the
// LCD, then the close button: the closing texts and the end.
TEST(Win32WindowsTest, OneVoteShownThenClosed)
{
    Program run;
    run.program->Start();
    Win32Window& idWindow = run.program->IdWindowView();
    EXPECT_TRUE(IsWindowVisible(idWindow.Handle()));
    EXPECT_TRUE(IsWindowVisible(run.program->StartupWindowView().Handle()));
    EXPECT_FALSE(IsWindowEnabled(run.program->StartupWindowView().Handle()));

    // The ID window stands in the middle of the work area.
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT outer;
    GetWindowRect(idWindow.Handle(), &outer);
    EXPECT_NEAR((outer.left + outer.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, (area.top + area.bottom) / 2, 1);

    ASSERT_TRUE(run.base.Polling());
    EXPECT_EQ(run.base.LcdLines()[0], "Vote w/ Clicker ");
    ASSERT_TRUE(run.base.Press(0x12ABCD, 'c'));
    ASSERT_TRUE(run.PumpUntil([&] { return !idWindow.Text(form2::lblFobcode).empty(); }));
    EXPECT_EQ(idWindow.Text(form2::lblFobcode), "12ABCD74");
    EXPECT_EQ(idWindow.Text(form2::lblVote), "C");
    EXPECT_FALSE(IsWindowVisible(idWindow.Control(form2::Label3)));
    EXPECT_TRUE(idWindow.TimerOn(form2::tmrShowID));
    ASSERT_TRUE(run.PumpUntil([&] { return run.base.LcdLines()[1] == "ID = 12ABCD74   "; }));
    EXPECT_EQ(run.base.LcdLines()[0], "Vote = C        ");

    // The close button of the frame: WM_CLOSE, as the system sends it.
    SendMessageW(idWindow.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(run.end.Ended());
    EXPECT_EQ(run.base.LcdLines()[0], "Ombrivote System");
    EXPECT_EQ(run.base.LcdLines()[1], "    USB Base    ");
    EXPECT_FALSE(run.base.Polling());
}

// The shared scenarios (tests/bindings/id_window_scenarios.h) on the Win32
// program: keys posted through the program's own pump, as the keyboard's
// come, where IsDialogMessage turns Enter and Escape into WM_COMMAND with
// the dialog IDs IDOK and IDCANCEL, which no control has.
class Win32IdWindowDriver final : public testing::bindings::IdWindowDriver {
public:
    sim::SimulatedBase& Receiver() override { return m_run.base; }
    void Start() override { m_run.program->Start(); }
    bool DeliverUntil(const std::function<bool()>& done, int limitMs) override
    {
        return m_run.PumpUntil(done, limitMs);
    }
    void PressOnTheCheckBox(Key key) override
    {
        // The keypad's Enter is VK_RETURN with the extended-key bit.
        const LPARAM extended = key == Key::KeypadEnter ? 0x01000000 : 0;
        const WPARAM virtualKey = key == Key::Escape ? VK_ESCAPE : VK_RETURN;
        SetFocus(Check());
        PostMessageW(Check(), WM_KEYDOWN, virtualKey, 1 | extended);
        PostMessageW(Check(), WM_KEYUP, virtualKey, 0xC0000001 | extended);
        m_run.PumpFor(500);
    }
    bool Ticked() const override { return IdWindow().Checked(form2::ckLCD); }
    void ClearQuietly() override { SendMessageW(Check(), BM_SETCHECK, BST_UNCHECKED, 0); }
    bool WindowShown() const override { return IsWindowVisible(IdWindow().Handle()); }
    bool Ended() const override { return m_run.end.Ended(); }
    bool Showing() const override { return IdWindow().TimerOn(form2::tmrShowID); }
    // The controls with WS_TABSTOP in their order among their siblings.
    std::vector<std::string> TabStops(const WindowLayout& layout) override
    {
        Win32Window window(layout);
        std::vector<std::string> order;
        for (HWND child = GetWindow(window.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!(Style(child) & WS_TABSTOP))
                continue;
            for (const ControlLayout& control : layout.controls)
                if (window.Control(control.name) == child)
                    order.emplace_back(control.name);
        }
        return order;
    }

private:
    Win32Window& IdWindow() const { return m_run.program->IdWindowView(); }
    HWND Check() const { return IdWindow().Control(form2::ckLCD); }

    Program m_run;
};

OMBRIVOTE_RUN_SCENARIOS(Win32, IdWindow, Win32IdWindowDriver, testing::bindings::IdWindowScenarios,
                        testing::bindings::IdWindowToolkitOnly)

// After start the ID window is the active one, in front of the disabled
// test panel shown before it, with the keyboard on its check box: Space
// clears the box.
TEST(Win32WindowsTest, TheIdWindowIsActiveAtStartAndTakesTheKeyboard)
{
    Program run;
    run.program->Start();
    Win32Window& idWindow = run.program->IdWindowView();
    EXPECT_EQ(GetActiveWindow(), idWindow.Handle());
    const HWND check = idWindow.Control(form2::ckLCD);
    ASSERT_EQ(GetFocus(), check);
    ASSERT_TRUE(idWindow.Checked(form2::ckLCD));
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_SPACE, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_TRUE(run.PumpUntil([&] { return !idWindow.Checked(form2::ckLCD); })) << "awaited the box cleared";
}

// A message box of the program keeps its windows from input while it
// stands, as a modal box does: the frequency box of the test panel leaves
// the ID window's check box unclickable until OK.
TEST(Win32WindowsTest, MessageBoxesAreModalToTheProgramsWindows)
{
    Program run;
    run.program->Start();
    Win32Window& panel = run.program->StartupWindowView();
    const HWND idWindow = run.program->IdWindowView().Handle();
    panel.SetText(form1::txtfreq1, "4");
    testing::MessageBoxWatcher watcher;
    run.program->StartupWindow().cmdSetFreq_Click();
    const testing::SeenMessageBox& seen = watcher.Stop();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, L"Error frequency must be integer between 0(=A) and 3(=D) ");
    EXPECT_TRUE(seen.enabledBeside.empty()) << seen.enabledBeside.size() << " window(s) took input beside the box";
    EXPECT_TRUE(IsWindowEnabled(idWindow)) << "the ID window after the box";
    EXPECT_FALSE(IsWindowEnabled(panel.Handle())) << "the test panel after the box";
}

// Form1 refuses the window system's close; it stays shown.
TEST(Win32WindowsTest, StartupWindowStaysOnClose)
{
    Program run;
    run.program->Start();
    HWND form1 = run.program->StartupWindowView().Handle();
    SendMessageW(form1, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(form1));
    EXPECT_FALSE(run.end.Ended());
}

// Without a base: the box with its exact texts and the information icon;
// after OK the program ends and neither window is shown.
TEST(Win32WindowsTest, NoBaseMessageBox)
{
    Program run(false);
    testing::MessageBoxWatcher watcher;
    run.program->Start();
    const testing::SeenMessageBox& seen = watcher.Stop();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, L"No Ombrivote receiver (base) found");
    EXPECT_EQ(seen.text,
              L"An Ombrivote receiver (base) must be connected to your computer through a USB port before "
              L"continuing. \r\nSee the Getting Started Guide or User Guide for further instructions.");
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_INFORMATION));
    EXPECT_TRUE(run.end.Ended());
    EXPECT_FALSE(IsWindowVisible(run.program->IdWindowView().Handle()));
    EXPECT_FALSE(IsWindowVisible(run.program->StartupWindowView().Handle()));
}

}  // namespace
}  // namespace ombrivote::win32
