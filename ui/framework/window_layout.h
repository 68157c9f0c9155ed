// The windows' descriptions as data: each window and its controls with
// kinds, texts, places in twips, fonts, colours, alignment, tab order and
// flags. Each toolkit builds its windows from these and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ombrivote {

// The windows are designed at 15 twips per pixel (96 dots per inch).
inline constexpr int TwipsPerInch = 1440;
inline constexpr int DesignDpi = 96;
inline constexpr int TwipsPerPixel = TwipsPerInch / DesignDpi;

// Pixels for `twips` at `dpi` dots per inch, rounded down (at 96 dpi:
// twips / 15).
constexpr int TwipsToPixels(int twips, int dpi = DesignDpi)
{
    return twips * dpi / TwipsPerInch;
}

enum class ControlKind {
    Label,
    Button,
    CheckBox,
    TextBox,
    Frame,  // a group box with a caption; it holds the controls that name it as parent
    Timer,  // not drawn; `interval` only
    Chart,  // an answer chart (ui/framework/answer_chart.h), drawn from the counts the view is given
    List,   // a list of text rows, one of them selected (WindowView::SetListRows)
};

enum class HorizontalAlign { Left, Centre };
enum class VerticalAlign { Top, Centre };

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// Left, top, width, height, in twips, within the parent's client area.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A place given in pixels at 96 dpi, in twips.
constexpr TwipsRect PixelPlace(int left, int top, int width, int height)
{
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel, height * TwipsPerPixel};
}

// The font a layout gives a control.
struct LayoutFont {
    // "MS Sans Serif" (the windows), or FixedPitchFace for any fixed-pitch
    // font (the demo's LCD); a toolkit maps it to what it has.
    std::string_view face{};
    double points = 0;
    bool bold = false;

    bool operator==(const LayoutFont&) const = default;
};

inline constexpr std::string_view FixedPitchFace = "fixed pitch";

// The text of a disabled label that has a colour of its own: Windows'
// grey text, on any ground.
inline constexpr Rgb DisabledForeground{0x80, 0x80, 0x80};

// The font the window's controls use where they name none of their own:
// "MS Sans Serif" 8 pt.
inline constexpr LayoutFont DefaultFont{"MS Sans Serif", 8};

struct ControlLayout {
    std::string_view name{};
    ControlKind kind = ControlKind::Label;
    std::string_view text{};           // caption or text at start (UTF-8)
    TwipsRect place{};                 // ignored for timers
    std::string_view parent{};         // empty: the window; otherwise the name of a Frame
    std::optional<LayoutFont> font{};  // none: the window's font
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wraps = false;  // a label's text wraps within its width
    // A wrapping label's lines, this many times its font's height apart
    // (WrappedLines, SpacedLineHeight); 0: as the toolkit sets them.
    double lineSpacing = 0;
    bool sizesToText = false;  // a label takes the size of its text, keeping left and top
    // A one-line label whose text is wider than it ends in an ellipsis
    // within its width, as the toolkit measures the text in its font.
    bool elides = false;
    std::optional<Rgb> background{};  // none: the toolkit's default
    std::optional<Rgb> foreground{};
    bool visible = true;
    bool enabled = true;   // false: the control takes no input, drawn greyed
    bool checked = false;  // a check box ticked at start
    int maxLength = 0;     // a text box's limit in characters; 0: none
    // A text box of several lines: Enter starts a new line, Tab or a click
    // elsewhere leaves it; its text has '\n' between the lines.
    bool multiLine = false;
    // A text box the user reads, selects and scrolls but does not change
    // (a table in a fixed-pitch font): its lines do not wrap, it scrolls
    // sideways too, and the window's keys work while it has the focus.
    bool readOnly = false;
    // The design's tab order; -1: none. Labels and frames keep their place
    // in it but take no focus.
    int tabIndex = -1;
    int intervalMs = 0;  // timers: off at start, this interval once on
    // What a screen reader says for the control where its text says too
    // little or nothing (a chart); empty: its text.
    std::string_view accessibleName{};
    // In a window that can be resized: the control keeps its distance to
    // the window's right edge by growing wider (growsWide) or by moving
    // (followsRight), and to its bottom edge by growing taller (growsTall)
    // or by moving (followsBottom). Otherwise it keeps its place and size.
    bool followsRight = false;
    bool followsBottom = false;
    bool growsWide = false;
    bool growsTall = false;
    // Place and font grow and shrink in proportion to the window's client
    // area, as one picture (the projector view): the place in both
    // directions, the font by the smaller of the two.
    bool scalesWithWindow = false;
};

enum class StartPosition {
    CentreScreen,   // the whole window, frame included, centred on the screen
    SystemDefault,  // where the system puts new windows
};

struct WindowLayout {
    std::string_view name{};
    std::string_view caption{};
    int clientWidth = 0;   // twips
    int clientHeight = 0;  // twips
    // A resizable window's smallest client area, in twips; 0: the system's
    // own limit. At it and at any larger size every control shows whole,
    // and none covers another.
    int minClientWidth = 0;
    int minClientHeight = 0;
    LayoutFont font = DefaultFont;
    bool fixedBorder = false;   // the user cannot resize it
    bool minMaxButtons = true;  // false: close button only
    StartPosition start = StartPosition::SystemDefault;
    bool enabled = true;                        // false: drawn as enabled, takes no input
    bool cogwheelIcon = false;                  // the program's own icon; otherwise the toolkit's default
    std::span<const ControlLayout> controls{};  // in the window's own order

    // The control named `name`; nullptr for none.
    const ControlLayout* Control(std::string_view name) const;
};

// The ID window, Form2.
const WindowLayout& Form2Layout();
// The start-up window and test panel, Form1.
const WindowLayout& Form1Layout();

}  // namespace ombrivote
