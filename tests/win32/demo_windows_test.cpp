// The Windows demo's windows: the virtual base built in Win32 from its
// layout, bound to its behaviour, beside the program's two windows. A press
// on it reaches the ID window through the program's own polling and comes
// back on its LCD; an incomplete remote ID takes its buttons away; closing
// it ends the demo as closing the ID window does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <windows.h>

#include "tests/support/dib_canvas.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "ui/id_window/form2_layout.h"
#include "ui/win32/win32_demo_windows.h"

namespace ombrivote::win32 {
namespace {

namespace vb = virtual_base;

class DemoWindowsTest : public ::testing::Test {
protected:
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000)
    {
        return testing::PumpUntil(windows.program.Pump(), done, limitMs);
    }

    testing::RecordedEnd end;
    DemoWindows windows{end};
    Win32Window& virtualBase = windows.virtualBaseView;
    Win32Window& idWindow = windows.program.IdWindowView();
};

TEST_F(DemoWindowsTest, APressIsShownInTheIdWindowAndEchoedOnTheVirtualLcd)
{
    windows.Start();
    EXPECT_TRUE(IsWindowVisible(virtualBase.Handle()));
    ASSERT_TRUE(PumpUntil([&] { return virtualBase.Text(vb::lcdLine1) == "Vote w/ Clicker "; }));

    // The LCD in a bold fixed-pitch face.
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(virtualBase.Control(vb::lcdLine1), WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    EXPECT_STREQ(font.lfFaceName, L"Courier New");
    EXPECT_EQ(font.lfWeight, FW_BOLD);

    // Remote 12ABCD answers C, as a click on its button.
    SendMessageW(virtualBase.Control(vb::AnswerButton(0, 2)), BM_CLICK, 0, 0);
    EXPECT_EQ(virtualBase.Text(vb::LastPressLabel(0)), "sent C");
    ASSERT_TRUE(PumpUntil([&] { return !idWindow.Text(form2::lblFobcode).empty(); }));
    EXPECT_EQ(idWindow.Text(form2::lblFobcode), "12ABCD74");
    EXPECT_EQ(idWindow.Text(form2::lblVote), "C");
    ASSERT_TRUE(PumpUntil([&] { return virtualBase.Text(vb::lcdLine2) == "ID = 12ABCD74   "; }));
    EXPECT_EQ(virtualBase.Text(vb::lcdLine1), "Vote = C        ");
    EXPECT_EQ(virtualBase.Text(vb::polling), "no");
}

TEST_F(DemoWindowsTest, AnIncompleteRemoteIdTakesItsButtonsAway)
{
    windows.Start();
    HWND idBox = virtualBase.Control(vb::RemoteIDBox(1));
    HWND answerA = virtualBase.Control(vb::AnswerButton(1, 0));
    ASSERT_TRUE(IsWindowEnabled(answerA));
    // Typed text reaches the behaviour through EN_CHANGE.
    SetWindowTextW(idBox, L"0a1");
    EXPECT_FALSE(IsWindowEnabled(answerA));
    EXPECT_TRUE(IsWindowEnabled(virtualBase.Control(vb::AnswerButton(0, 0)))) << "only that remote's";
    SetWindowTextW(idBox, L"0a1b2c");
    EXPECT_TRUE(IsWindowEnabled(answerA));
    EXPECT_EQ(virtualBase.Text(vb::RemoteIDBox(1)), "0A1B2C");
}

// The colour a window's background erases to at a point of its client
// area, drawn into a 32-bit bitmap of the client's size.
class ErasedBackground {
public:
    explicit ErasedBackground(HWND window) : m_canvas(ClientSize(window).right, ClientSize(window).bottom)
    {
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_canvas.Dc()), 0);
        GdiFlush();
    }

    COLORREF At(int x, int y) const
    {
        const std::uint32_t pixel = m_canvas.Pixel(x, y);  // 0x00RRGGBB
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    static RECT ClientSize(HWND window)
    {
        RECT client{};
        GetClientRect(window, &client);
        return client;
    }

    testing::DibCanvas m_canvas;
};

TEST_F(DemoWindowsTest, TheLcdFrameIsFilledBelowItsCaptionOnly)
{
    // Under visual styles a group box draws its caption in the theme's
    // colour, so the caption must stand on the window's own background.
    windows.Start();
    HWND frame = virtualBase.Control("fraLcd");
    RECT place;
    GetWindowRect(frame, &place);
    MapWindowPoints(nullptr, virtualBase.Handle(), reinterpret_cast<POINT*>(&place), 2);
    const ErasedBackground background(virtualBase.Handle());
    const COLORREF lcdFrame = RGB(0x1c, 0x2a, 0x12);
    EXPECT_NE(background.At(place.left + 12, place.top + 3), lcdFrame) << "behind the caption";
    EXPECT_EQ(background.At(place.left + 4, place.bottom - 4), lcdFrame) << "inside the frame";
    EXPECT_NE(background.At(place.left + 4, place.bottom + 4), lcdFrame) << "below the frame";
}

// Keys typed into a remote's box: each correction to upper case or away
// from a non-hex key leaves the caret where the typing goes on.
TEST_F(DemoWindowsTest, TypedKeysStayInTheirOrderThroughCorrections)
{
    windows.Start();
    HWND idBox = virtualBase.Control(vb::RemoteIDBox(2));
    SetWindowTextW(idBox, L"");
    for (const wchar_t key : std::wstring(L"ab-c1d9"))
        SendMessageW(idBox, WM_CHAR, key, 0);
    EXPECT_EQ(virtualBase.Text(vb::RemoteIDBox(2)), "ABC1D9");
    DWORD start = 0, end = 0;
    SendMessageW(idBox, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 6u);
}

TEST_F(DemoWindowsTest, ClosingTheVirtualBaseEndsTheDemo)
{
    windows.Start();
    SendMessageW(virtualBase.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(end.Ended());
    EXPECT_EQ(windows.machine.base.LcdLines()[0], "Ombrivote System");
    EXPECT_EQ(windows.machine.base.LcdLines()[1], "    USB Base    ");
}

}  // namespace
}  // namespace ombrivote::win32
