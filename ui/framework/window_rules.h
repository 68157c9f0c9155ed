// The rules every toolkit follows when it builds and drives a window from its
// layout (ui/framework/window_layout.h): the order in which Tab moves through the
// controls, where the window stands when it is shown, and what setting a
// control's text does. The toolkits only draw and deliver events; what they
// decide, they decide here.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/framework/window_layout.h"

namespace ombrivote {

// ---- Tab chain ----

// Whether a control of this kind takes the keyboard focus: buttons, check
// boxes, text boxes and lists. Labels, frames and timers never do.
bool TakesFocus(ControlKind kind);

// The controls that take focus, in the order Tab moves through them: by the
// design's tab index; one without an index comes after those with one, in
// the window's own order.
std::vector<const ControlLayout*> TabChain(const WindowLayout& layout);

// ---- Place at show ----

// A rectangle and a size in screen pixels.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The top left of a window of outer size `outer` (frame included) centred
// in `area`; halves are rounded towards the area's top left.
ScreenPoint CentredIn(const ScreenRect& area, ScreenSize outer);

// Where a window goes each time it is shown. A window laid out centred on
// the screen is centred, frame and all, on the work area of its screen (the
// screen it is on, the primary one before it was first shown): the part of
// the screen that the taskbar and panels leave free, so that the middle is
// the middle of what the user sees and no part of the window lies under a
// taskbar. That happens at its first show only, as it is a place at start:
// shown again after the program hid it, a window stays where it was, where
// the user may have moved it. A window of the system's default place is
// never moved.
class StartPlacement {
public:
    explicit StartPlacement(StartPosition start) : m_start(start) {}

    // At a show of the window: the top left of its outer rectangle when it
    // is to be moved now; nothing when it stays where it is.
    std::optional<ScreenPoint> AtShow(const ScreenRect& workArea, ScreenSize outer);

    // Whether the first show has happened.
    bool Shown() const { return m_shown; }

private:
    StartPosition m_start;
    bool m_shown = false;
};

// ---- Resizing ----

// Where a control stands in a window whose client area is `client`
// pixels, laid out for `designClient`: it keeps its distance to the right
// or bottom edge where its layout says so (followsRight, followsBottom,
// growsWide, growsTall), or scales with it (scalesWithWindow); a growing
// control never shrinks below a pixel.
ScreenRect PlaceInClient(const ScreenRect& designPlace, ScreenSize designClient, ScreenSize client,
                         const ControlLayout& control);

// The smallest client area of a resizable window at `dpi` (its layout's
// minClientWidth and minClientHeight); nothing for a window without one.
std::optional<ScreenSize> MinimumClient(const WindowLayout& layout, int dpi = DesignDpi);

// Whether a control stands anywhere else than its design place once the
// window is resized.
bool MovesWithClient(const ControlLayout& control);

// The size of a scaling control's font (scalesWithWindow) in a client area
// of `client` pixels laid out for `designClient`: its layout's size times
// the smaller of the two ratios, so that its text keeps to its place; 1 for
// an empty client or design.
double FontScaleInClient(ScreenSize designClient, ScreenSize client);

// ---- Wrapped text ----

// The lines a label that wraps shows `text` in within `width`: as many whole
// words on each line as fit, a word wider than the line alone on one, and a
// line break of the text kept. `measure` gives a piece of text's width.
template <typename Text>
std::vector<Text> WrappedLines(const Text& text, int width, const std::function<int(const Text&)>& measure)
{
    std::vector<Text> lines;
    typename Text::size_type start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(typename Text::value_type('\n'), start), text.size());
        const Text paragraph = text.substr(start, end - start);
        Text line;
        typename Text::size_type at = 0;
        while (at < paragraph.size()) {
            const auto space = std::min(paragraph.find(typename Text::value_type(' '), at), paragraph.size());
            const Text word = paragraph.substr(at, space - at);
            const Text longer = line.empty() ? word : line + typename Text::value_type(' ') + word;
            if (!line.empty() && measure(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The distance of a spaced label's lines (lineSpacing) in a font
// `fontHeight` pixels high, rounded to the pixel.
int SpacedLineHeight(int fontHeight, double lineSpacing);

// ---- Setting a text ----

enum class TextUpdate {
    Keep,           // the text is the one shown: nothing is set or drawn again
    Set,            // the new text is set; a text box keeps its caret (CaretAfterSetText)
    SetAndMeasure,  // set, and the label takes the size of its new text, keeping left and top
};

// What setting the text `wanted` on `control`, which shows `shown`, does.
TextUpdate UpdateForText(const ControlLayout& control, std::string_view shown, std::string_view wanted);

}  // namespace ombrivote
