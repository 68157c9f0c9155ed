// The projector view in Win32 under Wine (or on Windows), beside the
// teacher's window on the simulated base: F11 shows it as a popup over the
// whole monitor with its type scaled to it, the keys pressed in it run the
// lesson, the chart is drawn as laid out once the results are shown, Esc
// leaves it; and both windows follow a change of the monitor's DPI
// (WM_DPICHANGED): fonts, places and the rectangle the system suggests;
// the registration grid's names end within their seats, a waiting one
// greyed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/answer_chart_checks.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/longest_question.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "tests/support/seat_ink.h"
#include "tests/support/sim_rig.h"
#include "ui/framework/window_rules.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/projector_behaviour.h"
#include "ui/lesson/projector_layout.h"
#include "ui/win32/win32_answer_chart.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_projector_window.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {
namespace {

RECT PlaceIn(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The height of the font a control draws with, in pixels (lfHeight).
LONG FontHeight(HWND control)
{
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return handle && GetObjectW(handle, sizeof(font), &font) ? std::abs(font.lfHeight) : 0;
}

// The chart control as the view draws it (WM_DRAWITEM) onto `canvas`.
void DrawChartControl(HWND projector, HWND chartControl, testing::DibCanvas& canvas, int width, int height)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(chartControl));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = chartControl;
    item.hDC = canvas.Dc();
    item.rcItem = RECT{0, 0, width, height};
    SendMessageW(projector, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    GdiFlush();
}

struct ProjectorRig {
    bool prepared = Win32IdWindows::PrepareSystem();
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { teacher->OnEngineEvent(event); }};
    testing::RecordedEnd end;
    Win32EventPump pump{end};
    Win32Desktop desktop{"Ombrivote lesson"};
    Win32Window teacherView{LessonWindowLayout()};
    std::unique_ptr<LessonWindowBehaviour> teacher;
    Win32ProjectorWindow view{teacherView.Handle()};
    ProjectorBehaviour projector{view, [this](const KeyPress& key) { return teacher->KeyPressed(key); }};

    ProjectorRig()
    {
        teacher = std::make_unique<LessonWindowBehaviour>(*lesson.engine, teacherView, desktop, lesson.Clock());
        teacherView.Bind(*teacher);
        view.Bind(projector);
        teacher->AttachProjector(projector);
        desktop.AddWindow(teacherView);
    }
    ~ProjectorRig() { desktop.RemoveWindow(teacherView); }

    bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000)
    {
        return testing::PumpUntil(pump, done, limitMs);
    }
    // A key pressed on `window`, through the pump as the keyboard's come.
    void Key(HWND window, WPARAM key)
    {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        PumpUntil([] { return false; }, 100);
    }
};

TEST(Win32ProjectorWindow, OverTheWholeMonitorScaledFollowingTheLessonAndLeftByEsc)
{
    ProjectorRig r;
    ASSERT_TRUE(r.teacher->Start());
    HWND projector = r.view.Handle();
    EXPECT_FALSE(IsWindowVisible(projector));

    r.Key(r.teacherView.Control(lesson_window::btnOpen), VK_F11);
    ASSERT_TRUE(IsWindowVisible(projector));
    EXPECT_TRUE(IsWindowVisible(r.teacherView.Handle())) << "the teacher's window stays";
    EXPECT_EQ(GetWindowLongPtrW(projector, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
    const auto monitors = Win32ProjectorWindow::Monitors();
    ASSERT_FALSE(monitors.empty());
    RECT placed{};
    GetWindowRect(projector, &placed);
    const RECT& monitor = monitors.front().area;
    EXPECT_EQ((std::vector<LONG>{placed.left, placed.top, placed.right, placed.bottom}),
              (std::vector<LONG>{monitor.left, monitor.top, monitor.right, monitor.bottom}))
        << "the only monitor, covered whole";

    // Places and type grow with the monitor.
    const ScreenSize design{r.view.Pixels(ProjectorLayout().clientWidth),
                            r.view.Pixels(ProjectorLayout().clientHeight)};
    const ScreenSize screen{monitor.right - monitor.left, monitor.bottom - monitor.top};
    const double scale = FontScaleInClient(design, screen);
    const LayoutFont designed = *ProjectorLayout().Control(projector::lblQuestion)->font;
    const int dpi = r.view.Pixels(TwipsPerInch);
    EXPECT_NEAR(FontHeight(r.view.Control(projector::lblQuestion)), designed.points * scale * dpi / 72, 1);
    const RECT chartPlace = PlaceIn(r.view.Control(projector::chtAnswers));
    EXPECT_EQ(chartPlace.right - chartPlace.left, screen.width) << "the chart as wide as the monitor";
    EXPECT_EQ(chartPlace.bottom, screen.height) << "down to its bottom";

    // The keys pressed in the view run the lesson.
    r.Key(projector, VK_SPACE);
    EXPECT_EQ(r.teacherView.Text(lesson_window::btnOpen), "Close (Space)");
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Ann, 'c'));
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Bob, 'a'));
    ASSERT_TRUE(r.PumpUntil([&] { return r.view.Text(projector::lblCount) == "2 of 2 answered"; }))
        << r.view.Text(projector::lblCount);
    EXPECT_FALSE(IsWindowVisible(r.view.Control(projector::chtAnswers)));
    EXPECT_EQ(r.view.Text(projector::lblHidden), "Voting is open: the results are shown later");
    // The class sees the chart once the question is closed.
    r.Key(projector, 'S');
    HWND chartControl = r.view.Control(projector::chtAnswers);
    EXPECT_FALSE(IsWindowVisible(chartControl)) << "S while open shows it on the teacher's screen only";
    r.Key(projector, VK_SPACE);
    ASSERT_TRUE(IsWindowVisible(chartControl));

    // The chart as the view draws it (WM_DRAWITEM), into a 32-bit DIB.
    const int width = chartPlace.right - chartPlace.left, height = chartPlace.bottom - chartPlace.top;
    testing::DibCanvas canvas(width, height);
    ASSERT_TRUE(canvas.Made());
    DrawChartControl(projector, chartControl, canvas, width, height);
    const chart::AnswerChart laidOut = chart::LayOutChart({{1, 0, 1, 0, 0, 0}, 0}, width, height);
    testing::ExpectDrawnAsLaidOut(laidOut, [&](int x, int y) { return canvas.Pixel(x, y); });

    r.Key(projector, VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(projector));
    EXPECT_FALSE(r.projector.Shown());
    SendMessageW(r.teacherView.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(r.teacher->Finished());
}

// A move to a monitor of twice the density: the window takes the rectangle
// the system suggests, its controls twice their places and sizes, their
// fonts twice as high; back at the first density, all as before.
TEST(Win32ProjectorWindow, TheWindowsFollowAChangeOfTheMonitorsDpi)
{
    ProjectorRig r;
    ASSERT_TRUE(r.teacher->Start());
    HWND window = r.teacherView.Handle();
    HWND open = r.teacherView.Control(lesson_window::btnOpen);
    HWND chart = r.teacherView.Control(lesson_window::chtAnswers);
    const int dpi = r.teacherView.Pixels(TwipsPerInch);
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT button = PlaceIn(open);
    const RECT chartBefore = PlaceIn(chart);
    const LONG font = FontHeight(open);
    const LONG question = FontHeight(r.teacherView.Control(lesson_window::lblQuestion));
    ASSERT_GT(font, 0);

    const auto changeDpi = [&](int to, const RECT& suggested) {
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    };
    // Twice the density; the rectangle the whole of the monitor's work area
    // (Wine's display driver has 1024 x 768 without a display), which the
    // window's smallest size there would exceed: it takes no more.
    const RECT doubled = r.teacherView.WorkArea();
    changeDpi(2 * dpi, doubled);
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_EQ((std::vector<LONG>{now.left, now.top, now.right, now.bottom}),
              (std::vector<LONG>{doubled.left, doubled.top, doubled.right, doubled.bottom}))
        << "the suggested rectangle";
    EXPECT_EQ(r.teacherView.Pixels(TwipsPerInch), 2 * dpi);
    const RECT grown = PlaceIn(open);
    EXPECT_EQ(grown.left, 2 * button.left);
    EXPECT_EQ(grown.top, 2 * button.top);
    EXPECT_EQ(grown.right - grown.left, 2 * (button.right - button.left));
    EXPECT_EQ(grown.bottom - grown.top, 2 * (button.bottom - button.top));
    EXPECT_NEAR(FontHeight(open), 2 * font, 1);
    EXPECT_NEAR(FontHeight(r.teacherView.Control(lesson_window::lblQuestion)), 2 * question, 1);
    // The chart keeps its distances to the edges of the client area, at
    // the new density.
    RECT client{};
    GetClientRect(window, &client);
    const RECT chartGrown = PlaceIn(chart);
    EXPECT_EQ(chartGrown.left, 2 * chartBefore.left);
    EXPECT_EQ(chartGrown.top, 2 * chartBefore.top);
    RECT clientBefore{0, 0, r.teacherView.Pixels(LessonWindowLayout().clientWidth) / 2,
                      r.teacherView.Pixels(LessonWindowLayout().clientHeight) / 2};
    EXPECT_EQ(client.right - chartGrown.right, 2 * (clientBefore.right - chartBefore.right));

    changeDpi(dpi, outer);
    const RECT back = PlaceIn(open);
    EXPECT_EQ((std::vector<LONG>{back.left, back.top, back.right, back.bottom}),
              (std::vector<LONG>{button.left, button.top, button.right, button.bottom}));
    EXPECT_EQ(FontHeight(open), font);
    const RECT chartBack = PlaceIn(chart);
    EXPECT_EQ((std::vector<LONG>{chartBack.left, chartBack.top, chartBack.right, chartBack.bottom}),
              (std::vector<LONG>{chartBefore.left, chartBefore.top, chartBefore.right, chartBefore.bottom}));

    // The projector view over the same monitor at twice the density shows
    // the same picture: it scales with the monitor's pixels.
    r.Key(open, VK_F11);
    ASSERT_TRUE(IsWindowVisible(r.view.Handle()));
    RECT area{};
    GetWindowRect(r.view.Handle(), &area);
    const LONG projected = FontHeight(r.view.Control(projector::lblQuestion));
    const RECT count = PlaceIn(r.view.Control(projector::lblCount));
    SendMessageW(r.view.Handle(), WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&area));
    EXPECT_NEAR(FontHeight(r.view.Control(projector::lblQuestion)), projected, 1);
    const RECT countAfter = PlaceIn(r.view.Control(projector::lblCount));
    EXPECT_EQ((std::vector<LONG>{countAfter.left, countAfter.top, countAfter.right, countAfter.bottom}),
              (std::vector<LONG>{count.left, count.top, count.right, count.bottom}));
    SendMessageW(window, WM_CLOSE, 0, 0);
}

TEST(Win32ProjectorWindow, ASeatEndsItsNameWithinItsCellAndGreysAWaitingPupil)
{
    ProjectorRig r;
    r.projector.Follow(testing::SeatsPicture());
    HWND longSeat = r.view.Control(projector::Seats[0]);
    EXPECT_EQ(r.view.Text(projector::Seats[0]), "\u2713 " + testing::SeatLongName) << "the whole name, cut only drawn";
    const RECT cell = PlaceIn(longSeat);
    const int width = cell.right - cell.left, height = cell.bottom - cell.top;
    // A seat as the static control draws itself, its colours from the view
    // (WM_CTLCOLORSTATIC), into a 32-bit DIB.
    const auto inkOf = [&](std::string_view seat) {
        testing::DibCanvas canvas(width, height);
        EXPECT_TRUE(canvas.Made());
        canvas.Fill(0x00FF00);
        SendMessageW(r.view.Control(seat), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        GdiFlush();
        EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFu) << "the seat's white ground";
        return testing::InkOf(width, height, [&](int x, int y) { return canvas.Pixel(x, y); });
    };
    const testing::SeatInk long_ = inkOf(projector::Seats[0]), short_ = inkOf(projector::Seats[1]);
    HWND shortSeat = r.view.Control(projector::Seats[1]);
    const std::wstring shortText = L"\u2713 Ann Lee";
    ASSERT_EQ(r.view.Text(projector::Seats[1]), "\u2713 " + testing::SeatShortName);
    HDC dc = GetDC(shortSeat);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(shortSeat, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, shortText.c_str(), static_cast<int>(shortText.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(shortSeat, dc);
    testing::ExpectSeatsFit(long_, short_, width, extent.cx);
    testing::ExpectWaitingGreyed(short_, inkOf(projector::Seats[2]));
}

// The longest question over the whole monitor: drawn in the chart's place
// (WM_DRAWITEM) as its layout measured on the canvas says; the countdown
// large in the top right-hand corner, above the question's number, which
// draws only where the countdown is not.
TEST(Win32ProjectorWindow, TheLongestQuestionAndTheCountdownOnTheMonitor)
{
    ProjectorRig r;
    ProjectorPicture picture = testing::LongestQuestionPicture();
    r.projector.Follow(picture);
    r.projector.SetCountdown(12);
    r.projector.Enter();
    HWND projector = r.view.Handle();
    ASSERT_TRUE(IsWindowVisible(projector));
    HWND chartControl = r.view.Control(projector::chtAnswers);
    ASSERT_TRUE(IsWindowVisible(chartControl));
    ASSERT_NE(r.view.Chart(projector::chtAnswers), nullptr);
    EXPECT_TRUE(r.view.Chart(projector::chtAnswers)->sheet);

    const RECT chartPlace = PlaceIn(chartControl);
    const int width = chartPlace.right - chartPlace.left, height = chartPlace.bottom - chartPlace.top;
    testing::DibCanvas canvas(width, height);
    ASSERT_TRUE(canvas.Made());
    canvas.Fill(0xFF0000);
    DrawChartControl(projector, chartControl, canvas, width, height);
    const chart::QuestionSheet sheet =
        chart::LayOutSheet(*r.view.Chart(projector::chtAnswers), width, height, TextMeasure(canvas.Dc()));
    EXPECT_FALSE(sheet.cut);
    EXPECT_GE(sheet.pixels, chart::SmallestSheetPixels(height));
    testing::ExpectSheetDrawn(sheet, width, height, [&](int x, int y) { return canvas.Pixel(x, y); });

    HWND countdown = r.view.Control(projector::lblCountdown);
    HWND number = r.view.Control(projector::lblQuestion);
    ASSERT_TRUE(IsWindowVisible(countdown));
    EXPECT_EQ(r.view.Text(projector::lblCountdown), "0:12");
    RECT client{};
    GetClientRect(projector, &client);
    const RECT corner = PlaceIn(countdown);
    EXPECT_EQ(corner.right, client.right);
    EXPECT_EQ(corner.top, 0);
    EXPECT_GE(FontHeight(countdown), FontHeight(number)) << "as large as the question's number";
    EXPECT_NE(GetWindowLongPtrW(number, GWL_STYLE) & WS_CLIPSIBLINGS, 0) << "the number leaves the countdown alone";
    bool below = false;
    for (HWND next = GetWindow(countdown, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        below |= next == number;
    EXPECT_TRUE(below) << "the countdown above the question's number";

    const int cornerWidth = corner.right - corner.left, cornerHeight = corner.bottom - corner.top;
    testing::DibCanvas label(cornerWidth, cornerHeight);
    ASSERT_TRUE(label.Made());
    label.Fill(0x00FF00);
    SendMessageW(countdown, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(label.Dc()), PRF_CLIENT);
    GdiFlush();
    const testing::SeatInk ink =
        testing::InkOf(cornerWidth, cornerHeight, [&](int x, int y) { return label.Pixel(x, y); });
    ASSERT_TRUE(ink.Any());
    EXPECT_GT(ink.Width(), (client.right - client.left) / 16) << "large";
}

}  // namespace
}  // namespace ombrivote::win32
