/*
 * Keeps a strip of lesson buttons over a slideshow that stays the active window. Mouse input and
 * desktop keys meet in one behaviour: ButtonProc turns a press and release into WM_COMMAND for the
 * strip, while StripProc turns WM_HOTKEY into an action. Both procedures are subclasses set in the
 * constructor and taken off in the destructor. Showing registers the keys and hiding releases
 * them, with m_registered as the shared record that links a hot key's number to its action.
 */
#include "ui/win32/win32_lesson_strip.h"

#include <commctrl.h>

#include <utility>

#include "link/wide_text_windows.h"
#include "ui/lesson/lesson_strip_layout.h"

namespace ombrivote::win32 {

namespace {

// The subclasses' number (SetWindowSubclass), the same for the strip and
// its buttons.
constexpr UINT_PTR SubclassId = 1;
// Between the strip and the bottom of the work area, in pixels.
constexpr int BottomGap = 8;

UINT ModifiersOf(const DesktopKey& key)
{
    // With MOD_NOREPEAT a key held down sends one WM_HOTKEY, not a stream of them.
    UINT modifiers = MOD_NOREPEAT;
    if (key.ctrl)
        modifiers |= MOD_CONTROL;
    if (key.alt)
        modifiers |= MOD_ALT;
    if (key.shift)
        modifiers |= MOD_SHIFT;
    return modifiers;
}

// The virtual key of 'A'..'Z', '0'..'9' and Space is its character.
UINT VirtualKeyOf(const DesktopKey& key)
{
    return key.key == ' ' ? VK_SPACE : static_cast<UINT>(static_cast<unsigned char>(key.key));
}

// The coordinates are signed: while a button has the capture, the pointer may be left of it or
// above it. An x of -5 arrives as the word 65531, and the cast to short makes it -5 again.
bool InClient(HWND window, LPARAM lParam)
{
    RECT client{};
    GetClientRect(window, &client);
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, at);
}

}  // namespace

Win32LessonStrip::Win32LessonStrip(HWND teacher, std::function<void(std::string_view)> teacherClick,
                                   std::function<bool()> projectorShown)
    : Win32Window(LessonStripLayout()),
      m_teacher(teacher),
      m_behaviour(*this, std::move(teacherClick), std::move(projectorShown))
{
    Bind(m_behaviour);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                      GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    // SWP_FRAMECHANGED makes Windows take up the styles set just above.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetWindowSubclass(Handle(), &Win32LessonStrip::StripProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    for (const ControlLayout& control : LessonStripLayout().controls)
        if (control.kind == ControlKind::Button)
            if (HWND button = Control(control.name)) {
                SetWindowSubclass(button, &Win32LessonStrip::ButtonProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
                m_buttons.push_back(button);
            }
    AddToolTips();
}

Win32LessonStrip::~Win32LessonStrip()
{
    // All this needs the window, which the base class destroys after this body, when m_behaviour
    // and m_registered are already gone; StripProc must not be called with them then.
    UnregisterKeys();
    for (HWND button : m_buttons)
        RemoveWindowSubclass(button, &Win32LessonStrip::ButtonProc, SubclassId);
    RemoveWindowSubclass(Handle(), &Win32LessonStrip::StripProc, SubclassId);
    if (m_toolTips)
        DestroyWindow(m_toolTips);
}

void Win32LessonStrip::AddToolTips()
{
    m_toolTips = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_toolTips)
        return;  // buttons without tooltips: their captions say what they do
    for (const StripKey& key : DefaultStripKeys()) {
        HWND button = Control(StripButtonOf(key.action));
        if (!button)
            continue;
        std::wstring name = Widen(DesktopKeyName(key.key));
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // The tool is the button itself, named by its handle, and the tooltip watches the button's
        // mouse messages on its own.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = name.data();
        SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::string Win32LessonStrip::ToolTip(std::string_view control) const
{
    HWND button = Control(control);
    if (!m_toolTips || !button)
        return {};
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text;
    if (!SendMessageW(m_toolTips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
        return {};
    return Narrow(text);
}

std::string Win32LessonStrip::RegisterKeys()
{
    // Keys still held from an earlier show would be refused as already registered and be named as
    // taken.
    UnregisterKeys();
    std::string taken;
    for (const StripKey& key : DefaultStripKeys()) {
        // A refused key uses up no number, so the numbers stay without gaps. If the second of
        // three keys is refused, the third gets number 2 and stands at m_registered[1].
        const int id = static_cast<int>(m_registered.size()) + 1;
        if (RegisterHotKey(Handle(), id, ModifiersOf(key.key), VirtualKeyOf(key.key)))
            m_registered.push_back(key.action);
        else
            taken += (taken.empty() ? "" : ", ") + DesktopKeyName(key.key);
    }
    return taken.empty() ? std::string() : StripKeysHeldElsewhere(taken);
}

void Win32LessonStrip::UnregisterKeys()
{
    for (std::size_t id = 1; id <= m_registered.size(); ++id)
        UnregisterHotKey(Handle(), static_cast<int>(id));
    m_registered.clear();
}

// The base class's ShowWindow is not used, as it shows with SW_SHOW and at its first show sets the
// focus to the first tab stop.
void Win32LessonStrip::ShowWindow()
{
    const std::string taken = RegisterKeys();
    if (!taken.empty())
        m_behaviour.SayKeysUnavailable(taken);
    // Only the first show places the strip; later ones leave it where it was dragged.
    if (!m_placed) {
        // Centred along the bottom of the work area of the teacher's monitor.
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(m_teacher, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& area = monitor.rcWork;
        // For a work area from 0 to 1920 with its bottom at 1040, a strip of 600 by 60 gets left
        // 660 and top 1040 - 60 - 8 = 972.
        const RECT outer = OuterRect();
        MoveOuterTo(area.left + (area.right - area.left - (outer.right - outer.left)) / 2,
                    area.bottom - (outer.bottom - outer.top) - BottomGap);
        m_placed = true;
    }
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(Handle());
}

void Win32LessonStrip::HideWindow()
{
    UnregisterKeys();
    Win32Window::HideWindow();
}

LRESULT CALLBACK Win32LessonStrip::StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self)
{
    (void)id;
    auto& strip = *reinterpret_cast<Win32LessonStrip*>(self);
    switch (message) {
    case WM_MOUSEACTIVATE:
        // A click leaves the slideshow in front with the keyboard.
        return MA_NOACTIVATE;
    case WM_NCHITTEST: {
        // The strip's free ground (and its labels, which let the mouse
        // through) moves it, as its caption does.
        const LRESULT hit = DefSubclassProc(window, message, wParam, lParam);
        return hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_HOTKEY: {
        const auto number = static_cast<std::size_t>(wParam);
        // A WM_HOTKEY may still be queued when UnregisterKeys empties the list; its number is then
        // out of range and does nothing.
        if (number >= 1 && number <= strip.m_registered.size())
            strip.m_behaviour.DesktopKey(strip.m_registered[number - 1]);
        return 0;
    }
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK Win32LessonStrip::ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                              DWORD_PTR self)
{
    (void)id;
    (void)self;
    // A push button takes the focus when pressed, which would activate the
    // strip: pressed, drawn and clicked here without it.
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a fast pair comes as a double click and must count as a press too.
    case WM_LBUTTONDBLCLK:
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
        SetCapture(button);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() != button)
            break;
        SendMessageW(button, BM_SETSTATE, InClient(button, lParam), 0);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == button) {
            const bool inside = InClient(button, lParam);
            // Releasing sends WM_CAPTURECHANGED, which draws the button up, before the click's
            // handler runs.
            ReleaseCapture();
            if (inside)
                SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
        }
        return 0;
    // Also comes when another window takes the capture: the press then ends without a click, as
    // WM_LBUTTONUP finds the capture gone.
    case WM_CAPTURECHANGED:
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        return 0;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace ombrivote::win32
