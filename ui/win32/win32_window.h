// A window of the program in Win32, built from its layout: a top-level
// window with its controls placed in twips and scaled by the DPI of the
// monitor that it is on, and precise timers for the layout's timers. It
// shows what the behaviour sets and hands it the window's events.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <windows.h>

#include "ui/framework/window_events.h"
#include "ui/framework/window_layout.h"
#include "ui/framework/window_rules.h"
#include "ui/framework/window_view.h"
#include "ui/win32/precise_timer.h"

namespace ombrivote::win32 {

class Win32Window : public WindowView {
public:
    // Icon resource of the program's cogwheel icon, in the program's
    // resources.
    static constexpr int CogwheelIconResource = 1;

    // Creates the window hidden, with its controls, at the system's default
    // place; a window laid out disabled is disabled with EnableWindow.
    // Throws WindowNotMade (ui/win32/window_not_made.h) when Windows cannot
    // make the window, a control, a timer or a font or brush of it.
    explicit Win32Window(const WindowLayout& layout);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Where the window's clicks, timer expiries and close requests go.
    void Bind(WindowEvents& events) { m_events = &events; }

    // A close from the program itself or the window system: hides the
    // window when its behaviour agrees.
    void RequestClose(CloseOrigin origin);

    HWND Handle() const { return m_window; }
    const WindowLayout& Layout() const { return m_layout; }
    // The control's window; null for a timer or a name the window lacks.
    HWND Control(std::string_view name) const;
    // The control identifier (GetDlgCtrlID) that the window gives the
    // control named `name` of `layout`; 0 for a timer or a name it lacks.
    // Another process finds the control with it.
    static int ControlId(const WindowLayout& layout, std::string_view name);
    // The counts that the chart control `name` was last given (SetChart),
    // which its next paint draws; null for a name that is no chart.
    const chart::ChartCounts* Chart(std::string_view name) const;
    // Pixels of a length in twips at the window's DPI.
    int Pixels(int twips) const;
    // The window with its frame, and the work area of its monitor, in
    // screen pixels; the window moved, frame and all, to `left`, `top`.
    RECT OuterRect() const;
    RECT WorkArea() const;
    void MoveOuterTo(int left, int top);

    // ---- WindowView ----
    std::string Text(std::string_view control) const override;
    void SetText(std::string_view control, std::string_view text) override;
    void SetVisible(std::string_view control, bool visible) override;
    void SetEnabled(std::string_view control, bool enabled) override;
    void SetChart(std::string_view chart, const chart::ChartCounts& counts) override;
    void SetListRows(std::string_view list, const std::vector<std::string>& rows) override;
    int SelectedRow(std::string_view list) const override;
    bool Checked(std::string_view checkBox) const override;
    void SetTimerOn(std::string_view timer, bool on) override;
    bool TimerOn(std::string_view timer) const override;
    void SetCaption(std::string_view caption) override;
    void ShowWindow() override;
    void HideWindow() override;
    bool WindowEnabled() const override;

private:
    struct BuiltControl {
        const ControlLayout* layout = nullptr;
        HWND window = nullptr;
        HBRUSH background = nullptr;
        chart::ChartCounts chart{};  // a chart's counts, drawn at WM_DRAWITEM
    };

public:
    // A key pressed in one of the program's windows: offered to the
    // behaviour of its window (WindowEvents::KeyPressed) unless a text box
    // has the focus. True when the behaviour took it: the message goes no
    // further. The message loop and the pump offer every WM_KEYDOWN.
    static bool OfferKey(const MSG& message);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void RegisterWindowClass();
    // Destroys the window and frees what it holds.
    void Destroy();
    std::string ControlPart(const ControlLayout& control) const;
    void CreateControls();
    void OrderTabStops();
    // The first control of the tab chain; null for none.
    HWND FirstInTabChain() const;
    void CreateTimers();
    void SetIcons();
    void LayOut();
    void SizeFrame();
    // The window with its frame around a client area of `client` pixels.
    SIZE OuterSizeFor(SIZE client) const;
    // Whether the focus is in one of the window's text boxes.
    bool TypingInTextBox() const;
    RECT PlaceOf(const BuiltControl& control) const;
    // A read-only box's text, scrolled as it was.
    static void SetReadOnlyText(const BuiltControl& target, const std::wstring& text);
    // The control's font at the window's DPI; null when it cannot be made.
    HFONT FontFor(const ControlLayout& control);
    // The character height in pixels of the largest bitmap of `face` on
    // this system; nothing for a scalable face.
    std::optional<LONG> LargestBitmapPixels(const std::wstring& face);
    // The height of `font` (a stand-in for a bitmap face) at which the
    // control's text at start fits its place.
    LONG FittedHeight(const ControlLayout& control, const LOGFONTW& font) const;
    // Lays the controls out with fonts made anew (at a new DPI, or a new
    // size of a window whose fonts scale with it); the old ones are freed
    // once no control holds them.
    void LayOutWithNewFonts();
    bool HasScalingControls() const;
    const BuiltControl* Find(std::string_view name) const;
    const BuiltControl* FindByWindow(HWND window) const;

    const WindowLayout& m_layout;
    WindowEvents* m_events = nullptr;
    HWND m_window = nullptr;
    UINT m_dpi = DesignDpi;
    // Set once the constructor has made everything.
    bool m_made = false;
    // The control that had the focus when the window was last left, or the
    // window itself (after Enter or Esc in a text box).
    HWND m_lastFocus = nullptr;
    StartPlacement m_placement{m_layout.start};
    std::vector<BuiltControl> m_controls;
    std::map<std::string, std::unique_ptr<PreciseTimer>, std::less<>> m_timers;
    // Fonts at the window's DPI, by face, height in pixels and weight.
    std::map<std::tuple<std::wstring, LONG, LONG>, HFONT> m_fonts;
    // The largest bitmap heights of the faces asked for (LargestBitmapPixels).
    std::map<std::wstring, std::optional<LONG>> m_largestBitmaps;
};

}  // namespace ombrivote::win32
