#include "ui/win32/win32_window.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "link/wide_text_windows.h"

namespace ombrivote::win32 {

namespace {

constexpr wchar_t WindowClass[] = L"OmbrivoteWindow";
constexpr int PointsPerInch = 72;

DWORD WindowStyle(const WindowLayout& layout)
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (!layout.fixedBorder)
        style |= WS_THICKFRAME;
    if (layout.minMaxButtons)
        style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return style;
}

// Tab moves between the controls of a window that is no dialog, through
// IsDialogMessage in the message loop.
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;

void RegisterWindowClass()
{
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        // Each window's own procedure is set once its object is known.
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = WindowClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;
}

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ControlClass ClassOf(const ControlLayout& control)
{
    switch (control.kind) {
    case ControlKind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::TextBox:
        return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Label:
    case ControlKind::Timer:
        break;
    }
    // A static label's text wraps at word boundaries within its width; one
    // that takes the size of its text keeps to one line.
    DWORD style = SS_NOPREFIX;
    if (control.align == HorizontalAlign::Centre)
        style |= SS_CENTER;
    else if (control.sizesToText && !control.wraps)
        style |= SS_LEFTNOWORDWRAP;
    else
        style |= SS_LEFT;
    if (control.verticalAlign == VerticalAlign::Centre)
        style |= SS_CENTERIMAGE;
    return {L"STATIC", style, 0};
}

COLORREF ColourOf(const Rgb& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

Win32Window::Win32Window(const WindowLayout& layout)
    : m_layout(layout)
{
    RegisterWindowClass();
    // At the system's default place; the centred window moves when it is
    // first shown, once its frame has its size.
    m_window = CreateWindowExW(WindowExStyle, WindowClass, Widen(m_layout.caption).c_str(), WindowStyle(m_layout),
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::WindowProc));
    if (const UINT dpi = GetDpiForWindow(m_window))
        m_dpi = dpi;

    SetIcons();
    CreateControls();
    OrderTabStops();
    CreateTimers();
    LayOut();
    SizeFrame();
    // Disabled, the window and its controls are drawn as they are and take
    // no input at all, its frame's close button included.
    if (!m_layout.enabled)
        EnableWindow(m_window, FALSE);
}

Win32Window::~Win32Window()
{
    m_timers.clear();
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    for (const BuiltControl& control : m_controls) {
        if (control.background)
            DeleteObject(control.background);
    }
    for (const auto& [key, font] : m_fonts)
        DeleteObject(font);
}

void Win32Window::SetIcons()
{
    HINSTANCE module = m_layout.cogwheelIcon ? GetModuleHandleW(nullptr) : nullptr;
    const wchar_t* name = m_layout.cogwheelIcon ? MAKEINTRESOURCEW(CogwheelIconResource) : IDI_APPLICATION;
    const auto icon = [&](int metric) {
        const int size = GetSystemMetricsForDpi(metric, m_dpi);
        return reinterpret_cast<LPARAM>(LoadImageW(module, name, IMAGE_ICON, size, size, LR_SHARED));
    };
    SendMessageW(m_window, WM_SETICON, ICON_BIG, icon(SM_CXICON));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, icon(SM_CXSMICON));
}

void Win32Window::CreateControls()
{
    for (const ControlLayout& layout : m_layout.controls) {
        if (layout.kind == ControlKind::Timer)
            continue;
        const ControlClass controlClass = ClassOf(layout);
        DWORD style = WS_CHILD | controlClass.style;
        if (layout.visible)
            style |= WS_VISIBLE;
        if (!layout.enabled)
            style |= WS_DISABLED;
        // A frame is no container in Win32: the controls inside it are the
        // window's, placed at the frame's offset.
        const int id = ControlId(m_layout, layout.name);
        BuiltControl control{&layout, nullptr, nullptr};
        control.window = CreateWindowExW(controlClass.exStyle, controlClass.className, Widen(layout.text).c_str(),
                                         style, 0, 0, 0, 0, m_window,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         GetModuleHandleW(nullptr), nullptr);
        if (layout.kind == ControlKind::CheckBox)
            SendMessageW(control.window, BM_SETCHECK, layout.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (layout.kind == ControlKind::TextBox && layout.maxLength > 0)
            SendMessageW(control.window, EM_SETLIMITTEXT, static_cast<WPARAM>(layout.maxLength), 0);
        if (layout.background)
            control.background = CreateSolidBrush(ColourOf(*layout.background));
        m_controls.push_back(control);
    }
}

void Win32Window::OrderTabStops()
{
    // Tab follows the controls' order among their siblings; put the ones
    // that take focus in the design's tab order.
    std::vector<const BuiltControl*> stops;
    for (const BuiltControl& control : m_controls) {
        if (GetWindowLongPtrW(control.window, GWL_STYLE) & WS_TABSTOP)
            stops.push_back(&control);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const BuiltControl* a, const BuiltControl* b) {
        return a->layout->tabIndex < b->layout->tabIndex;
    });
    HWND previous = nullptr;
    for (const BuiltControl* stop : stops) {
        if (previous)
            SetWindowPos(stop->window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = stop->window;
    }
}

void Win32Window::CreateTimers()
{
    for (const ControlLayout& layout : m_layout.controls) {
        if (layout.kind != ControlKind::Timer)
            continue;
        const std::string_view name = layout.name;
        auto timer = std::make_unique<PreciseTimer>([this, name] {
            if (m_events)
                m_events->Timer(name);
        });
        timer->SetInterval(layout.intervalMs);
        m_timers.emplace(std::string(name), std::move(timer));
    }
}

int Win32Window::ControlId(const WindowLayout& layout, std::string_view name)
{
    // The drawn controls are numbered from 1 in the window's own order.
    int id = 0;
    for (const ControlLayout& control : layout.controls) {
        if (control.kind == ControlKind::Timer)
            continue;
        ++id;
        if (control.name == name)
            return id;
    }
    return 0;
}

int Win32Window::Pixels(int twips) const
{
    return TwipsToPixels(twips, static_cast<int>(m_dpi));
}

RECT Win32Window::PlaceOf(const BuiltControl& control) const
{
    const ControlLayout& layout = *control.layout;
    TwipsRect place = layout.place;
    if (!layout.parent.empty()) {
        if (const ControlLayout* frame = m_layout.Control(layout.parent)) {
            place.left += frame->place.left;
            place.top += frame->place.top;
        }
    }
    RECT pixels{Pixels(place.left), Pixels(place.top), 0, 0};
    pixels.right = pixels.left + Pixels(place.width);
    pixels.bottom = pixels.top + Pixels(place.height);
    if (layout.sizesToText) {
        // As wide and high as its text in its font, from its top left.
        HDC dc = GetDC(control.window);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control.window, WM_GETFONT, 0, 0)));
        const std::wstring text = WindowText(control.window);
        RECT extent{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(control.window, dc);
        pixels.right = pixels.left + extent.right;
        pixels.bottom = pixels.top + extent.bottom;
    }
    return pixels;
}

void Win32Window::LayOut()
{
    for (const BuiltControl& control : m_controls) {
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(*control.layout)), FALSE);
        const RECT place = PlaceOf(control);
        SetWindowPos(control.window, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Window::SizeFrame()
{
    // The frame around the designed client area, at the window's DPI
    // (AdjustWindowRectEx for that DPI).
    RECT outer{0, 0, Pixels(m_layout.clientWidth), Pixels(m_layout.clientHeight)};
    AdjustWindowRectExForDpi(&outer, WindowStyle(m_layout), FALSE, WindowExStyle, m_dpi);
    SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Win32Window::OuterRect() const
{
    RECT outer{};
    GetWindowRect(m_window, &outer);
    return outer;
}

RECT Win32Window::WorkArea() const
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

void Win32Window::MoveOuterTo(int left, int top)
{
    SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::CentreOnWorkArea()
{
    const RECT area = WorkArea();
    const RECT outer = OuterRect();
    MoveOuterTo(area.left + (area.right - area.left - (outer.right - outer.left)) / 2,
                area.top + (area.bottom - area.top - (outer.bottom - outer.top)) / 2);
}

HFONT Win32Window::FontFor(const ControlLayout& control)
{
    // A control without a font of its own takes the window's; the default
    // one ("MS Sans Serif" 8 pt) is the system's GUI font here.
    LayoutFont wanted = control.font.value_or(m_layout.font);
    if (wanted == DefaultFont)
        wanted = LayoutFont{};
    const std::string face(wanted.face);
    const auto key = std::make_tuple(face, static_cast<int>(std::lround(wanted.points * 10)), wanted.bold);
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second;

    LOGFONTW font = {};
    if (face.empty()) {
        // The stock font is made for the system's DPI, not the monitor's.
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
        font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(m_dpi), static_cast<int>(GetDpiForSystem()));
    } else {
        // Upright, not underlined, Western character set. "MS Sans Serif"
        // is the system's bitmap face or its TrueType heir; any fixed-pitch
        // face is Courier New, which every Windows has.
        font.lfHeight = -static_cast<LONG>(std::lround(wanted.points * m_dpi / PointsPerInch));
        font.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
        font.lfCharSet = ANSI_CHARSET;
        font.lfOutPrecision = OUT_DEFAULT_PRECIS;
        font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        font.lfQuality = DEFAULT_QUALITY;
        const bool fixedPitch = wanted.face == FixedPitchFace;
        font.lfPitchAndFamily = fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_SWISS;
        wcsncpy(font.lfFaceName, fixedPitch ? L"Courier New" : Widen(face).c_str(), LF_FACESIZE - 1);
    }
    HFONT created = CreateFontIndirectW(&font);
    m_fonts[key] = created;
    return created;
}

const Win32Window::BuiltControl* Win32Window::Find(std::string_view name) const
{
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [&](const BuiltControl& control) { return control.layout->name == name; });
    return found == m_controls.end() ? nullptr : &*found;
}

HWND Win32Window::Control(std::string_view name) const
{
    const BuiltControl* control = Find(name);
    return control ? control->window : nullptr;
}

std::string Win32Window::Text(std::string_view control) const
{
    const BuiltControl* target = Find(control);
    return target ? Narrow(WindowText(target->window)) : std::string();
}

void Win32Window::SetText(std::string_view control, std::string_view text)
{
    const BuiltControl* target = Find(control);
    if (!target)
        return;
    const std::wstring wide = Widen(text);
    const std::wstring old = WindowText(target->window);
    // Unchanged text is not set again, which would repaint the control.
    if (wide == old)
        return;
    DWORD caret = 0;
    if (target->layout->kind == ControlKind::TextBox)
        SendMessageW(target->window, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    SetWindowTextW(target->window, wide.c_str());
    if (target->layout->kind == ControlKind::TextBox) {
        // WM_SETTEXT puts an edit's caret in front of the text.
        const int at = CaretAfterSetText(static_cast<int>(caret), static_cast<int>(old.size()),
                                         static_cast<int>(wide.size()));
        SendMessageW(target->window, EM_SETSEL, at, at);
    }
    if (target->layout->sizesToText) {
        const RECT place = PlaceOf(*target);
        SetWindowPos(target->window, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Window::SetVisible(std::string_view control, bool visible)
{
    if (const BuiltControl* target = Find(control))
        ::ShowWindow(target->window, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::SetEnabled(std::string_view control, bool enabled)
{
    if (const BuiltControl* target = Find(control))
        EnableWindow(target->window, enabled ? TRUE : FALSE);
}

bool Win32Window::Checked(std::string_view checkBox) const
{
    const BuiltControl* target = Find(checkBox);
    return target && SendMessageW(target->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Window::SetTimerOn(std::string_view timer, bool on)
{
    const auto found = m_timers.find(timer);
    if (found == m_timers.end())
        return;
    if (on)
        found->second->Start();
    else
        found->second->Stop();
}

bool Win32Window::TimerOn(std::string_view timer) const
{
    const auto found = m_timers.find(timer);
    return found != m_timers.end() && found->second->IsActive();
}

void Win32Window::ShowWindow()
{
    if (!m_shownOnce && m_layout.start == StartPosition::CentreScreen)
        CentreOnWorkArea();
    m_shownOnce = true;
    ::ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
}

void Win32Window::HideWindow()
{
    ::ShowWindow(m_window, SW_HIDE);
}

bool Win32Window::WindowEnabled() const
{
    return IsWindowEnabled(m_window);
}

void Win32Window::RequestClose(CloseOrigin origin)
{
    if (m_events && m_events->CloseRequested(origin))
        HideWindow();
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        // A group box draws its border and caption only: the inside of a
        // frame with a colour of its own is filled here, below the caption.
        // The caption keeps the window's colours: under visual styles a group
        // box draws it in the theme's colour, whatever WM_CTLCOLORSTATIC sets.
        DefWindowProcW(m_window, message, wParam, lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        for (const BuiltControl& control : m_controls) {
            if (control.layout->kind == ControlKind::Frame && control.background) {
                RECT inside = PlaceOf(control);
                const HGDIOBJ previous = SelectObject(dc, FontFor(*control.layout));
                TEXTMETRICW metrics{};
                GetTextMetricsW(dc, &metrics);
                SelectObject(dc, previous);
                inside.top += metrics.tmHeight;
                FillRect(dc, &inside, control.background);
            }
        }
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        const auto control = std::find_if(m_controls.begin(), m_controls.end(), [&](const BuiltControl& c) {
            return c.window == reinterpret_cast<HWND>(lParam);
        });
        if (control != m_controls.end() && control->background && control->layout->kind != ControlKind::Frame) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (control->layout->foreground)
                SetTextColor(dc, ColourOf(*control->layout->foreground));
            SetBkColor(dc, ColourOf(*control->layout->background));
            return reinterpret_cast<LRESULT>(control->background);
        }
        break;
    }
    case WM_COMMAND: {
        const auto index = static_cast<std::size_t>(LOWORD(wParam)) - 1;
        if (HIWORD(wParam) == BN_CLICKED && lParam && index < m_controls.size() && m_events) {
            const ControlKind kind = m_controls[index].layout->kind;
            if (kind == ControlKind::Button || kind == ControlKind::CheckBox)
                m_events->Click(m_controls[index].layout->name);
        }
        if (HIWORD(wParam) == EN_CHANGE && lParam && index < m_controls.size() && m_events
            && m_controls[index].layout->kind == ControlKind::TextBox)
            m_events->Changed(m_controls[index].layout->name);
        return 0;
    }
    case WM_CLOSE:
        // Never destroyed here: the behaviour decides, and the window object
        // lives as long as its owner.
        RequestClose(CloseOrigin::WindowSystem);
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another density: fonts and places at the
        // new DPI, in the place the system suggests.
        m_dpi = HIWORD(wParam);
        const auto oldFonts = std::move(m_fonts);
        m_fonts.clear();
        LayOut();
        for (const auto& [key, font] : oldFonts)
            DeleteObject(font);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

}  // namespace ombrivote::win32
