#include "ui/win32/win32_window.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <string>

#include "link/wide_text_windows.h"
#include "ui/framework/translation.h"
#include "ui/win32/dpi_calls.h"
#include "ui/win32/shown_text.h"
#include "ui/win32/win32_answer_chart.h"
#include "ui/win32/window_not_made.h"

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

// The controls are numbered from here, above the dialog box IDs (IDOK 1 to
// IDCONTINUE 11): IsDialogMessage turns Enter into WM_COMMAND(IDOK) and
// Escape into WM_COMMAND(IDCANCEL), which must click no control.
constexpr int FirstControlId = 100;

std::string Quoted(std::string_view text)
{
    return "\u201C" + std::string(text) + "\u201D";
}

std::string WindowPart(const WindowLayout& layout)
{
    return "the window " + Quoted(layout.caption);
}

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// `text` with its lines ended in CR LF, as an edit of several lines shows them.
std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t c : text) {
        if (c == L'\n')
            shown += L'\r';
        if (c != L'\r')
            shown += c;
    }
    return shown;
}

ControlClass ClassOf(const ControlLayout& control)
{
    switch (control.kind) {
    case ControlKind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::TextBox:
        if (control.multiLine && control.readOnly)
            return {L"EDIT",
                    ES_LEFT | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL
                        | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
        if (control.multiLine)
            return {L"EDIT", ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
        return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Chart:
        // Drawn by the window at WM_DRAWITEM (PaintAnswerChartBuffered).
        return {L"STATIC", SS_OWNERDRAW, 0};
    case ControlKind::List:
        return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Label:
        // Lines further apart than the font's own: drawn by the window at
        // WM_DRAWITEM (PaintSpacedLabel).
        if (control.wraps && control.lineSpacing > 0)
            return {L"STATIC", SS_OWNERDRAW, 0};
        break;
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
    if (control.elides)
        style |= SS_ENDELLIPSIS;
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

// A label's text colour: its own, grey while it is disabled (the system
// draws a disabled label with the colour it is given), or the system's.
COLORREF TextColour(HWND label, const ControlLayout& layout)
{
    if (!layout.foreground)
        return GetSysColor(IsWindowEnabled(label) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    return ColourOf(IsWindowEnabled(label) ? *layout.foreground : DisabledForeground);
}

// A wrapping label with its lines `lineSpacing` font heights apart, in its
// font and colours, on its ground.
void PaintSpacedLabel(const DRAWITEMSTRUCT& item, const ControlLayout& layout, HBRUSH ground)
{
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, ground ? ground : GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColour(item.hwndItem, layout));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = SpacedLineHeight(metrics.tmHeight, layout.lineSpacing);
    std::wstring text = WindowText(item.hwndItem);
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    const int width = item.rcItem.right - item.rcItem.left;
    const std::vector<std::wstring> lines = WrappedLines<std::wstring>(text, width, [dc](const std::wstring& piece) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &extent);
        return static_cast<int>(extent.cx);
    });
    RECT line = item.rcItem;
    for (const std::wstring& shown : lines) {
        line.bottom = line.top + lineHeight;
        DrawTextW(
            dc, shown.c_str(), static_cast<int>(shown.size()), &line,
            DT_NOPREFIX | DT_SINGLELINE | DT_TOP | (layout.align == HorizontalAlign::Centre ? DT_CENTER : DT_LEFT));
        line.top += lineHeight;
    }
    SelectObject(dc, before);
}

}  // namespace

void Win32Window::RegisterWindowClass()
{
    static const DWORD failed = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Win32Window::WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = WindowClass;
        return RegisterClassExW(&windowClass) ? DWORD{0} : GetLastError();
    }();
    if (failed)
        throw WindowNotMade(WindowPart(m_layout), "RegisterClassExW", failed);
}

Win32Window::Win32Window(const WindowLayout& layout) : m_layout(layout)
{
    RegisterWindowClass();
    // At the system's default place; a centred window moves when it is
    // first shown, once its frame has its size. The window procedure finds
    // this object from WM_NCCREATE on.
    if (!CreateWindowExW(WindowExStyle, WindowClass, Widen(Translate(m_layout.name, m_layout.caption)).c_str(),
                         WindowStyle(m_layout), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                         nullptr, GetModuleHandleW(nullptr), this))
        throw WindowNotMade(WindowPart(m_layout), "CreateWindowExW", GetLastError());
    try {
        m_dpi = DpiCalls::System().ForWindow(m_window);
        SetIcons();
        CreateControls();
        OrderTabStops();
        CreateTimers();
        LayOut();
        SizeFrame();
    } catch (...) {
        Destroy();
        throw;
    }
    m_made = true;
    // Disabled, the window and its controls are drawn as they are and take
    // no input at all, its frame's close button included.
    if (!m_layout.enabled)
        EnableWindow(m_window, FALSE);
}

Win32Window::~Win32Window()
{
    Destroy();
}

void Win32Window::Destroy()
{
    m_timers.clear();
    if (m_window) {
        // Its last messages go to the system's default procedure.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    for (const BuiltControl& control : m_controls) {
        if (control.background)
            DeleteObject(control.background);
    }
    m_controls.clear();
    for (const auto& [key, font] : m_fonts)
        DeleteObject(font);
    m_fonts.clear();
}

void Win32Window::SetIcons()
{
    // An icon that cannot be loaded leaves the system's default one in the
    // frame; the window works as well.
    HINSTANCE module = m_layout.cogwheelIcon ? GetModuleHandleW(nullptr) : nullptr;
    const wchar_t* name = m_layout.cogwheelIcon ? MAKEINTRESOURCEW(CogwheelIconResource) : IDI_APPLICATION;
    const auto icon = [&](int metric) {
        const int size = DpiCalls::System().SystemMetric(metric, m_dpi);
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
        // A control that shows no text of its own (a chart) carries its
        // accessible name as its text, for screen readers; a text box's
        // text is what the user types, so it starts empty (screen readers
        // name it by the label before it).
        const std::string text = !layout.text.empty() ? Translate(m_layout.name, layout.text)
                                 : layout.kind == ControlKind::TextBox
                                     ? std::string()
                                     : Translate(m_layout.name, layout.accessibleName);
        control.window = CreateWindowExW(controlClass.exStyle, controlClass.className, Widen(text).c_str(), style, 0, 0,
                                         0, 0, m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         GetModuleHandleW(nullptr), nullptr);
        if (!control.window)
            throw WindowNotMade(ControlPart(layout), "CreateWindowExW", GetLastError());
        if (layout.kind == ControlKind::CheckBox)
            SendMessageW(control.window, BM_SETCHECK, layout.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (layout.kind == ControlKind::TextBox && layout.maxLength > 0)
            SendMessageW(control.window, EM_SETLIMITTEXT, static_cast<WPARAM>(layout.maxLength), 0);
        m_controls.push_back(control);
        if (layout.background) {
            m_controls.back().background = CreateSolidBrush(ColourOf(*layout.background));
            if (!m_controls.back().background)
                throw WindowNotMade(ControlPart(layout), "CreateSolidBrush", GetLastError());
        }
    }
}

void Win32Window::OrderTabStops()
{
    // Tab follows the controls' order among their siblings: the chain's
    // controls one behind the other.
    HWND previous = nullptr;
    for (const ControlLayout* stop : TabChain(m_layout)) {
        HWND window = Control(stop->name);
        if (previous && window)
            SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window;
    }
}

void Win32Window::CreateTimers()
{
    for (const ControlLayout& layout : m_layout.controls) {
        if (layout.kind != ControlKind::Timer)
            continue;
        const std::string_view name = layout.name;
        std::unique_ptr<PreciseTimer> timer;
        try {
            timer = std::make_unique<PreciseTimer>([this, name] {
                if (m_events)
                    m_events->Timer(name);
            });
        } catch (const WindowNotMade& failure) {
            throw WindowNotMade("the timer " + Quoted(name) + " of " + WindowPart(m_layout), failure.Call(),
                                failure.Error());
        }
        timer->SetInterval(layout.intervalMs);
        m_timers.emplace(std::string(name), std::move(timer));
    }
}

int Win32Window::ControlId(const WindowLayout& layout, std::string_view name)
{
    // The drawn controls are numbered in the window's own order.
    int id = FirstControlId - 1;
    for (const ControlLayout& control : layout.controls) {
        if (control.kind == ControlKind::Timer)
            continue;
        ++id;
        if (control.name == name)
            return id;
    }
    return 0;
}

std::string Win32Window::ControlPart(const ControlLayout& control) const
{
    return "the control " + Quoted(control.name) + " of " + WindowPart(m_layout);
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
    if (!m_layout.fixedBorder && MovesWithClient(layout)) {
        // In a window resized from its design size.
        RECT client{};
        GetClientRect(m_window, &client);
        const ScreenRect at = PlaceInClient(
            {pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top},
            {Pixels(m_layout.clientWidth), Pixels(m_layout.clientHeight)}, {client.right, client.bottom}, layout);
        pixels = {at.left, at.top, at.left + at.width, at.top + at.height};
    }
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
        // Once the window is made, a control whose font cannot be made at a
        // new DPI is drawn in the system's font.
        const HFONT font = FontFor(*control.layout);
        if (!font && !m_made)
            throw WindowNotMade(ControlPart(*control.layout), "CreateFontIndirectW", GetLastError());
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const RECT place = PlaceOf(control);
        SetWindowPos(control.window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (control.layout->kind == ControlKind::Chart)
            InvalidateRect(control.window, nullptr, FALSE);
    }
}

void Win32Window::LayOutWithNewFonts()
{
    const auto oldFonts = std::move(m_fonts);
    m_fonts.clear();
    LayOut();
    for (const auto& [key, font] : oldFonts)
        DeleteObject(font);
}

bool Win32Window::HasScalingControls() const
{
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [](const BuiltControl& control) { return control.layout->scalesWithWindow; });
}

void Win32Window::SizeFrame()
{
    const SIZE outer = OuterSizeFor({Pixels(m_layout.clientWidth), Pixels(m_layout.clientHeight)});
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Win32Window::OuterSizeFor(SIZE client) const
{
    // The frame at the window's DPI (AdjustWindowRectEx for that DPI).
    RECT outer{0, 0, client.cx, client.cy};
    DpiCalls::System().AdjustWindowRect(outer, WindowStyle(m_layout), WindowExStyle, m_dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

bool Win32Window::TypingInTextBox() const
{
    const BuiltControl* focused = FindByWindow(GetFocus());
    return focused && focused->layout->kind == ControlKind::TextBox && !focused->layout->readOnly;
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

namespace {

// The character height of Windows' largest "MS Sans Serif" bitmap (24 points
// at 96 DPI), for a system where the face cannot be listed.
constexpr LONG WindowsLargestBitmapPixels = 32;

// The character height in pixels of the largest bitmap of `face` on this
// system; nothing when the face is scalable (TrueType) and has no largest.
// Wine's "MS Sans Serif" stops at 16 pixels, Windows' at 32.
std::optional<LONG> ListLargestBitmapPixels(const std::wstring& face)
{
    struct Sizes {
        bool listed = false;
        bool scalable = false;
        LONG largest = 0;
    } sizes;
    LOGFONTW wanted{};
    wanted.lfCharSet = ANSI_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW* metrics, DWORD type, LPARAM found) -> int {
            auto& sizes = *reinterpret_cast<Sizes*>(found);
            sizes.listed = true;
            if (type & RASTER_FONTTYPE)
                sizes.largest = std::max(sizes.largest, metrics->tmHeight - metrics->tmInternalLeading);
            else
                sizes.scalable = true;
            return 1;
        },
        reinterpret_cast<LPARAM>(&sizes), 0);
    ReleaseDC(nullptr, screen);
    if (!sizes.listed)
        return WindowsLargestBitmapPixels;
    if (sizes.scalable)
        return std::nullopt;
    return sizes.largest;
}

}  // namespace

HFONT Win32Window::FontFor(const ControlLayout& control)
{
    // A control without a font of its own takes the window's; the default
    // one ("MS Sans Serif" 8 pt) is the system's GUI font here.
    LayoutFont wanted = control.font.value_or(m_layout.font);
    if (control.scalesWithWindow) {
        // Its size in the window's client area as it is now.
        RECT client{};
        GetClientRect(m_window, &client);
        wanted.points *= FontScaleInClient({Pixels(m_layout.clientWidth), Pixels(m_layout.clientHeight)},
                                           {client.right, client.bottom});
        if (wanted.face.empty())
            wanted.face = DefaultFont.face;
    } else if (wanted == DefaultFont) {
        wanted = LayoutFont{};
    }
    const std::string face(wanted.face);

    LOGFONTW font = {};
    if (face.empty()) {
        // The stock font is made for the system's DPI, not the monitor's.
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
        font.lfHeight =
            MulDiv(font.lfHeight, static_cast<int>(m_dpi), static_cast<int>(DpiCalls::System().ForSystem()));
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
        // A bitmap face ("MS Sans Serif") draws a height above its largest
        // bitmap's as small glyphs spaced out, or smaller than asked: such
        // texts (under Wine the ID window's, whose bitmaps stop at 16
        // pixels; the projector's) take Arial, as the chart's texts do.
        // Decided in pixels at the window's DPI.
        const std::wstring wide = Widen(face);
        const std::optional<LONG> largest = fixedPitch ? std::nullopt : LargestBitmapPixels(wide);
        const bool standIn = largest && -font.lfHeight > *largest;
        wcsncpy(font.lfFaceName, fixedPitch ? L"Courier New" : standIn ? L"Arial" : wide.c_str(), LF_FACESIZE - 1);
        if (standIn && !control.scalesWithWindow)
            font.lfHeight = -FittedHeight(control, font);
    }
    const auto key = std::make_tuple(std::wstring(font.lfFaceName), font.lfHeight, font.lfWeight);
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second;
    HFONT created = CreateFontIndirectW(&font);
    if (created)
        m_fonts[key] = created;
    return created;
}

std::optional<LONG> Win32Window::LargestBitmapPixels(const std::wstring& face)
{
    if (const auto known = m_largestBitmaps.find(face); known != m_largestBitmaps.end())
        return known->second;
    return m_largestBitmaps[face] = ListLargestBitmapPixels(face);
}

LONG Win32Window::FittedHeight(const ControlLayout& control, const LOGFONTW& font) const
{
    // Arial runs wider than "MS Sans Serif", whose texts the design made
    // room for: the text at start is kept within the control's place (a
    // caption within its width, a wrapping prompt within its lines), down
    // to three quarters of the height asked for.
    const std::wstring text = Widen(control.text.empty() ? std::string() : Translate(m_layout.name, control.text));
    LONG height = -font.lfHeight;
    const LONG smallest = height * 3 / 4;
    if (text.empty())
        return height;
    const LONG width = Pixels(control.place.width), room = Pixels(control.place.height);
    HDC dc = GetDC(m_window);
    for (; height > smallest; --height) {
        LOGFONTW trial = font;
        trial.lfHeight = -height;
        const HFONT made = CreateFontIndirectW(&trial);
        if (!made)
            break;
        const HGDIOBJ before = SelectObject(dc, made);
        RECT extent{0, 0, width, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                  DT_CALCRECT | DT_NOPREFIX | (control.wraps ? DT_WORDBREAK : DT_SINGLELINE));
        SelectObject(dc, before);
        DeleteObject(made);
        if (extent.right <= width && (!control.wraps || extent.bottom <= room))
            break;
    }
    ReleaseDC(m_window, dc);
    return height;
}

const Win32Window::BuiltControl* Win32Window::Find(std::string_view name) const
{
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [&](const BuiltControl& control) { return control.layout->name == name; });
    return found == m_controls.end() ? nullptr : &*found;
}

const Win32Window::BuiltControl* Win32Window::FindByWindow(HWND window) const
{
    if (!window)
        return nullptr;
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [&](const BuiltControl& control) { return control.window == window; });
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
    if (!target)
        return {};
    std::string text = Narrow(WindowText(target->window));
    // An edit of several lines ends its lines in CR LF.
    if (target->layout->multiLine)
        std::erase(text, '\r');
    return text;
}

void Win32Window::SetText(std::string_view control, std::string_view text)
{
    const BuiltControl* target = Find(control);
    if (!target)
        return;
    const std::wstring old = WindowText(target->window);
    // What the user types stays as typed; a label or a button shows only
    // what its font can draw.
    const bool typed = target->layout->kind == ControlKind::TextBox && !target->layout->readOnly;
    const std::wstring shown =
        typed ? Widen(text)
              : TextTheFontShows(reinterpret_cast<HFONT>(SendMessageW(target->window, WM_GETFONT, 0, 0)), Widen(text));
    const std::wstring wide = target->layout->multiLine ? WithCrLf(shown) : shown;
    const TextUpdate update = UpdateForText(*target->layout, Narrow(old), Narrow(wide));
    // Unchanged text is not set again, which would repaint the control.
    if (update == TextUpdate::Keep)
        return;
    if (target->layout->readOnly) {
        SetReadOnlyText(*target, wide);
        return;
    }
    DWORD caret = 0;
    if (target->layout->kind == ControlKind::TextBox)
        SendMessageW(target->window, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    SetWindowTextW(target->window, wide.c_str());
    if (target->layout->kind == ControlKind::TextBox) {
        // WM_SETTEXT puts an edit's caret in front of the text.
        const int at =
            CaretAfterSetText(static_cast<int>(caret), static_cast<int>(old.size()), static_cast<int>(wide.size()));
        SendMessageW(target->window, EM_SETSEL, at, at);
    }
    // An owner-drawn label is drawn again with its text.
    if (target->layout->kind == ControlKind::Label && target->layout->lineSpacing > 0)
        InvalidateRect(target->window, nullptr, TRUE);
    if (update == TextUpdate::SetAndMeasure) {
        const RECT place = PlaceOf(*target);
        SetWindowPos(target->window, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Window::SetReadOnlyText(const BuiltControl& target, const std::wstring& text)
{
    // The reader keeps their place in it: WM_SETTEXT scrolls an edit back to
    // its first line and column, so it is scrolled again by as many lines
    // and (its font being of fixed pitch) characters as before.
    const auto line = static_cast<LPARAM>(SendMessageW(target.window, EM_GETFIRSTVISIBLELINE, 0, 0));
    int across = 0;
    SCROLLINFO info{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_POS};
    if (GetScrollInfo(target.window, SB_HORZ, &info) && info.nPos > 0)
        if (HDC dc = GetDC(target.window)) {
            const HGDIOBJ before =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(target.window, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics{};
            if (GetTextMetricsW(dc, &metrics) && metrics.tmAveCharWidth > 0)
                across = info.nPos / metrics.tmAveCharWidth;
            SelectObject(dc, before);
            ReleaseDC(target.window, dc);
        }
    SetWindowTextW(target.window, text.c_str());
    if (line > 0 || across > 0)
        SendMessageW(target.window, EM_LINESCROLL, static_cast<WPARAM>(across), line);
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

void Win32Window::SetChart(std::string_view chart, const chart::ChartCounts& counts)
{
    for (BuiltControl& control : m_controls) {
        if (control.layout->name == chart && control.layout->kind == ControlKind::Chart) {
            control.chart = counts;
            InvalidateRect(control.window, nullptr, FALSE);
        }
    }
}

void Win32Window::SetListRows(std::string_view list, const std::vector<std::string>& rows)
{
    const BuiltControl* target = Find(list);
    if (!target || target->layout->kind != ControlKind::List)
        return;
    SendMessageW(target->window, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows)
        SendMessageW(target->window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(row).c_str()));
    if (!rows.empty())
        SendMessageW(target->window, LB_SETCURSEL, 0, 0);
}

int Win32Window::SelectedRow(std::string_view list) const
{
    const BuiltControl* target = Find(list);
    if (!target || target->layout->kind != ControlKind::List)
        return -1;
    const LRESULT row = SendMessageW(target->window, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

const chart::ChartCounts* Win32Window::Chart(std::string_view name) const
{
    const BuiltControl* control = Find(name);
    return control && control->layout->kind == ControlKind::Chart ? &control->chart : nullptr;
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

void Win32Window::SetCaption(std::string_view caption)
{
    SetWindowTextW(m_window, Widen(caption).c_str());
}

void Win32Window::ShowWindow()
{
    const bool first = !m_placement.Shown();
    const RECT area = WorkArea();
    const RECT outer = OuterRect();
    const std::optional<ScreenPoint> at =
        m_placement.AtShow({area.left, area.top, area.right - area.left, area.bottom - area.top},
                           {outer.right - outer.left, outer.bottom - outer.top});
    if (at)
        MoveOuterTo(at->x, at->y);
    ::ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    // The focus starts where the tab chain does, as a dialog's does (and
    // as in Qt), so that the keyboard alone can go on from there.
    if (first && IsWindowEnabled(m_window))
        if (HWND control = FirstInTabChain())
            SetFocus(control);
}

HWND Win32Window::FirstInTabChain() const
{
    const std::vector<const ControlLayout*> chain = TabChain(m_layout);
    return chain.empty() ? nullptr : Control(chain.front()->name);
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

namespace {

// The key as the behaviour names it; nothing for a key it never acts on, or
// one pressed with Ctrl or Alt (the system's own shortcuts).
std::optional<KeyPress> NamedKeyOf(WPARAM key)
{
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return std::nullopt;
    if (key >= 'A' && key <= 'Z')
        return KeyPress{KeyPress::Named::Letter, static_cast<char>(key)};
    switch (key) {
    case VK_SPACE:
        return KeyPress{KeyPress::Named::Space};
    case VK_RIGHT:
        return KeyPress{KeyPress::Named::Right};
    case VK_ESCAPE:
        return KeyPress{KeyPress::Named::Escape};
    case VK_F11:
        return KeyPress{KeyPress::Named::F11};
    default:
        return std::nullopt;
    }
}

// Bit 30 of a WM_KEYDOWN's lParam: the key was down already (a repeat).
std::optional<KeyPress> KeyOf(const MSG& message)
{
    std::optional<KeyPress> key = NamedKeyOf(message.wParam);
    if (key)
        key->repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    return key;
}

}  // namespace

bool Win32Window::OfferKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || !message.hwnd)
        return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    // Only the windows of this class carry their object.
    wchar_t className[64] = {};
    if (!root || !GetClassNameW(root, className, 64) || std::wcscmp(className, WindowClass) != 0)
        return false;
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    if (!self || !self->m_events || !IsWindowEnabled(root))
        return false;
    const BuiltControl* focused = self->FindByWindow(message.hwnd);
    if (focused && focused->layout->kind == ControlKind::TextBox && !focused->layout->readOnly) {
        // Enter and Esc leave a text box: the window takes the focus (the
        // box's EN_KILLFOCUS says its editing is done), and Esc goes on to
        // the behaviour.
        // Enter in a box of several lines starts a new line.
        const bool escape = message.wParam == VK_ESCAPE;
        const bool enter = message.wParam == VK_RETURN && !focused->layout->multiLine;
        if ((!enter && !escape) || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
            return false;
        SetFocus(root);
        if (escape)
            self->m_events->KeyPressed({.key = KeyPress::Named::Escape,
                                        .repeat = (message.lParam & (LPARAM{1} << 30)) != 0,
                                        .inTextBox = true});
        return true;
    }
    const std::optional<KeyPress> key = KeyOf(message);
    return key && self->m_events->KeyPressed(*key);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The object that CreateWindowExW was given: attached before any
        // further message, WM_CREATE and the first WM_NCCALCSIZE included.
        auto* self = static_cast<Win32Window*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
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
        const BuiltControl* control = FindByWindow(reinterpret_cast<HWND>(lParam));
        if (control && control->background && control->layout->kind != ControlKind::Frame) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (control->layout->foreground)
                SetTextColor(dc, control->layout->kind == ControlKind::Label
                                     ? TextColour(control->window, *control->layout)
                                     : ColourOf(*control->layout->foreground));
            SetBkColor(dc, ColourOf(*control->layout->background));
            return reinterpret_cast<LRESULT>(control->background);
        }
        if (control && control->layout->foreground && control->layout->kind == ControlKind::Label) {
            // Its own text colour on the window's ground.
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, TextColour(control->window, *control->layout));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const BuiltControl* control = FindByWindow(item->hwndItem);
        if (control && control->layout->kind == ControlKind::Label) {
            PaintSpacedLabel(*item, *control->layout, control->background);
            return TRUE;
        }
        if (!control || control->layout->kind != ControlKind::Chart)
            break;
        PaintAnswerChartBuffered(item->hDC, item->rcItem, control->chart);
        return TRUE;
    }
    case WM_COMMAND: {
        // From a control of this window only (lParam is its window); the
        // dialog IDs that IsDialogMessage sends for Enter and Escape name
        // none of them.
        const BuiltControl* control = FindByWindow(reinterpret_cast<HWND>(lParam));
        if (!control || !m_events || GetDlgCtrlID(control->window) != LOWORD(wParam))
            return 0;
        const ControlKind kind = control->layout->kind;
        if (HIWORD(wParam) == BN_CLICKED && (kind == ControlKind::Button || kind == ControlKind::CheckBox))
            m_events->Click(control->layout->name);
        if (HIWORD(wParam) == EN_CHANGE && kind == ControlKind::TextBox)
            m_events->Changed(control->layout->name);
        if (HIWORD(wParam) == EN_KILLFOCUS && kind == ControlKind::TextBox)
            m_events->EditingDone(control->layout->name);
        // A double click on a row.
        if (HIWORD(wParam) == LBN_DBLCLK && kind == ControlKind::List)
            m_events->Click(control->layout->name);
        return 0;
    }
    case WM_ACTIVATE: {
        // As a dialog does: left, the window keeps the control that had
        // the focus; activated again (Alt+Tab, a click on its frame, or
        // first shown while another program was in front), that control
        // or the first of the tab chain takes it, not the window itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && (focus == m_window || IsChild(m_window, focus)))
                m_lastFocus = focus;
            break;
        }
        if (HIWORD(wParam) || !IsWindowEnabled(m_window))
            break;
        const bool lastHere = m_lastFocus == m_window
                              || (m_lastFocus && IsChild(m_window, m_lastFocus) && IsWindowVisible(m_lastFocus)
                                  && IsWindowEnabled(m_lastFocus));
        HWND target = lastHere ? m_lastFocus : FirstInTabChain();
        if (!target)
            break;
        SetFocus(target);
        return 0;
    }
    case WM_SIZE:
        // A resizable window: the controls that follow its edges, drawn
        // again at once where they stand now (a moved control keeps the
        // picture of its old place otherwise, until something covers it).
        if (m_made && !m_layout.fixedBorder && wParam != SIZE_MINIMIZED) {
            if (HasScalingControls())
                LayOutWithNewFonts();
            else
                LayOut();
            RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        break;
    case WM_GETMINMAXINFO:
        // Not smaller than the layout's smallest client area, nor made
        // larger than its monitor's work area by it (a small screen at a
        // high density).
        if (const std::optional<ScreenSize> smallest = MinimumClient(m_layout, static_cast<int>(m_dpi))) {
            const SIZE outer = OuterSizeFor({smallest->width, smallest->height});
            const RECT area = WorkArea();
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {std::min(outer.cx, area.right - area.left),
                                      std::min(outer.cy, area.bottom - area.top)};
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // A click on the window's ground, or on a label, takes the focus
        // from a text box, so that the window's keys work again.
        if (TypingInTextBox())
            SetFocus(m_window);
        break;
    case WM_CLOSE:
        // Never destroyed here: the behaviour decides, and the window object
        // lives as long as its owner.
        RequestClose(CloseOrigin::WindowSystem);
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another density: in the place the system
        // suggests, then fonts and places at the new DPI, for the client
        // area the window has there.
        m_dpi = HIWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        LayOutWithNewFonts();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

}  // namespace ombrivote::win32
