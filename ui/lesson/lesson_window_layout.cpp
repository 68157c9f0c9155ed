// The teacher's window, laid out in twips at 15 per pixel: the question bar,
// its state and counting, the question's buttons, the answer key with the
// reveal and the other buttons in rows across the top, each row within the smallest width; the count above
// the chart, who has not answered yet on the right, a status of two lines at
// the bottom. The title, the chart and the lists grow with the window.
#include "ui/lesson/lesson_window_layout.h"

#include "lesson/lesson_engine.h"
#include "ui/lesson/registration_controls.h"

namespace ombrivote {

namespace lesson_window {

std::string KeyButton(char letter)
{
    return std::string("btnKey") + letter;
}

std::string OptionBox(char letter)
{
    return std::string("txtOption") + letter;
}

std::string OptionLabel(char letter)
{
    return std::string("lblOption") + letter;
}

}  // namespace lesson_window

namespace {

using namespace lesson_window;
using namespace registration;

// Places given in pixels at 96 dpi, kept in twips.
constexpr TwipsRect Px(int left, int top, int width, int height)
{
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel, height * TwipsPerPixel};
}

constexpr LayoutFont Sans(double points, bool bold = false)
{
    return {"MS Sans Serif", points, bold};
}

constexpr Rgb BannerYellow{0xff, 0xe5, 0x8f};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb UnknownRed{0xa0, 0x10, 0x10};

// The names' lines, apart enough to be read across a class's list.
constexpr double LooseLines = 1.15;

constexpr int KeyLeft = 76;
constexpr int KeyStep = 46;
constexpr int KeyTop = 170;

// What lies below the question's text and options is this much lower than
// in a window without them.
constexpr int Below = 108;

constexpr ControlLayout KeyButtonLayout(std::string_view name, std::string_view letter, int index)
{
    return {.name = name,
            .kind = ControlKind::Button,
            .text = letter,
            .place = Px(KeyLeft + KeyStep * index, KeyTop, 42, 30),
            .font = Sans(11, true),
            .tabIndex = 5 + index};
}

// The options in two rows of three, each its letter and its text box, within
// the smallest width.
constexpr int OptionColumn = 212;

constexpr ControlLayout OptionLabelLayout(std::string_view name, std::string_view letter, int index)
{
    return {.name = name,
            .kind = ControlKind::Label,
            .text = letter,
            .place = Px(12 + OptionColumn * (index % 3), 206 + 28 * (index / 3), 18, 26),
            .font = Sans(10, true),
            .verticalAlign = VerticalAlign::Centre};
}

constexpr ControlLayout OptionBoxLayout(std::string_view name, std::string_view accessible, int index)
{
    return {.name = name,
            .kind = ControlKind::TextBox,
            .place = Px(32 + OptionColumn * (index % 3), 206 + 28 * (index / 3), 186, 26),
            .maxLength = 500,
            .tabIndex = 15 + index,
            .accessibleName = accessible};
}

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = tmrPoll, .kind = ControlKind::Timer, .intervalMs = static_cast<int>(lesson::LessonEngine::PollIntervalMs)},
    {.name = tmrTitle, .kind = ControlKind::Timer, .intervalMs = 1000},
    {.name = lblQuestion, .kind = ControlKind::Label, .text = "Question 1", .place = Px(12, 10, 170, 32),
     .font = Sans(16, true), .verticalAlign = VerticalAlign::Centre},
    {.name = lblTitle, .kind = ControlKind::Label, .text = "Title:", .place = Px(188, 14, 44, 24),
     .verticalAlign = VerticalAlign::Centre},
    {.name = txtTitle, .kind = ControlKind::TextBox, .place = Px(234, 12, 514, 28), .maxLength = 200,
     .tabIndex = 29, .accessibleName = "Question title", .growsWide = true},
    // Out of the tab chain, whose order the other buttons keep: W shows it.
    {.name = btnStrip, .kind = ControlKind::Button, .text = "Lesson strip (W)", .place = Px(754, 11, 134, 30),
     .followsRight = true},
    // The question's state, and on its right how its votes are counted.
    // The question's state with its countdown, stopped on its right.
    {.name = lblState, .kind = ControlKind::Label, .text = "Not open yet", .place = Px(12, 46, 538, 26),
     .font = Sans(12, true), .verticalAlign = VerticalAlign::Centre, .growsWide = true},
    {.name = btnStopCountdown, .kind = ControlKind::Button, .text = "No time limit (H)", .place = Px(556, 44, 144, 30),
     .enabled = false, .tabIndex = 12, .followsRight = true},
    {.name = btnRule, .kind = ControlKind::Button, .text = "Counting: last vote (L)", .place = Px(706, 44, 182, 30),
     .tabIndex = 4, .followsRight = true},
    {.name = btnOpen, .kind = ControlKind::Button, .text = "Open (Space)", .place = Px(12, 80, 184, 32), .tabIndex = 0},
    {.name = btnNext, .kind = ControlKind::Button, .text = "Next (N)", .place = Px(202, 80, 96, 32), .enabled = false,
     .tabIndex = 1},
    {.name = btnRevote, .kind = ControlKind::Button, .text = "Re-vote (R)", .place = Px(304, 80, 110, 32),
     .enabled = false, .tabIndex = 2},
    {.name = btnResults, .kind = ControlKind::Button, .text = "Show results (S)", .place = Px(420, 80, 140, 32),
     .tabIndex = 3},
    {.name = btnMoreTime, .kind = ControlKind::Button, .text = "+15 s (P)", .place = Px(566, 80, 80, 32),
     .tabIndex = 11},
    // The question's text, its answer key and points, and its options.
    {.name = lblText, .kind = ControlKind::Label, .text = "Text:", .place = Px(12, 120, 60, 24)},
    {.name = txtText, .kind = ControlKind::TextBox, .place = Px(76, 120, 812, 44), .maxLength = 5000,
     .multiLine = true, .tabIndex = 14, .accessibleName = "Question text", .growsWide = true},
    {.name = lblKey, .kind = ControlKind::Label, .text = "Correct:", .place = Px(12, KeyTop, 60, 30),
     .verticalAlign = VerticalAlign::Centre},
    KeyButtonLayout("btnKeyA", "A", 0),
    KeyButtonLayout("btnKeyB", "B", 1),
    KeyButtonLayout("btnKeyC", "C", 2),
    KeyButtonLayout("btnKeyD", "D", 3),
    KeyButtonLayout("btnKeyE", "E", 4),
    KeyButtonLayout("btnKeyF", "F", 5),
    {.name = lblPoints, .kind = ControlKind::Label, .text = "Points:", .place = Px(354, KeyTop, 52, 30),
     .verticalAlign = VerticalAlign::Centre},
    {.name = txtPoints, .kind = ControlKind::TextBox, .place = Px(406, KeyTop + 1, 48, 28), .maxLength = 3,
     .tabIndex = 13, .accessibleName = "Points"},
    {.name = btnReveal, .kind = ControlKind::Button, .text = "Reveal the answer (V)",
     .place = Px(466, KeyTop, 182, 30), .enabled = false, .tabIndex = 28},
    OptionLabelLayout("lblOptionA", "A", 0),
    OptionBoxLayout("txtOptionA", "Option A", 0),
    OptionLabelLayout("lblOptionB", "B", 1),
    OptionBoxLayout("txtOptionB", "Option B", 1),
    OptionLabelLayout("lblOptionC", "C", 2),
    OptionBoxLayout("txtOptionC", "Option C", 2),
    OptionLabelLayout("lblOptionD", "D", 3),
    OptionBoxLayout("txtOptionD", "Option D", 3),
    OptionLabelLayout("lblOptionE", "E", 4),
    OptionBoxLayout("txtOptionE", "Option E", 4),
    OptionLabelLayout("lblOptionF", "F", 5),
    OptionBoxLayout("txtOptionF", "Option F", 5),
    // Registration, the projector, the lesson so far and Export…: in the tab
    // chain after the key's buttons, the points, the text and the options,
    // before the name typed for registration and the title, the last.
    {.name = btnRegister, .kind = ControlKind::Button, .text = "Register remotes (G)", .place = Px(12, 158 + Below, 180, 30),
     .tabIndex = 21},
    {.name = btnProjector, .kind = ControlKind::Button, .text = "Projector (F11)", .place = Px(198, 158 + Below, 140, 30),
     .tabIndex = 22},
    {.name = btnSoFar, .kind = ControlKind::Button, .text = "The lesson so far (O)", .place = Px(344, 158 + Below, 170, 30),
     .tabIndex = 23},
    {.name = btnExport, .kind = ControlKind::Button, .text = "Export\u2026 (X)", .place = Px(520, 158 + Below, 128, 30),
     .tabIndex = 24},
    {.name = lblBanner, .kind = ControlKind::Label, .place = Px(12, 196 + Below, 876, 30), .font = Sans(10, true),
     .verticalAlign = VerticalAlign::Centre, .background = BannerYellow, .foreground = Black, .visible = false,
     .growsWide = true},
    {.name = lblCount, .kind = ControlKind::Label, .place = Px(12, 232 + Below, 600, 36), .font = Sans(18, true),
     .verticalAlign = VerticalAlign::Centre, .growsWide = true},
    {.name = chtAnswers, .kind = ControlKind::Chart, .place = Px(12, 274 + Below, 600, 304), .visible = false,
     .accessibleName = "Answers per letter", .growsWide = true, .growsTall = true},
    {.name = lblWaitingCaption, .kind = ControlKind::Label, .text = "Not answered yet:", .place = Px(624, 236 + Below, 264, 28),
     .font = Sans(10, true), .verticalAlign = VerticalAlign::Centre, .followsRight = true},
    {.name = lblWaiting, .kind = ControlKind::Label, .place = Px(624, 268 + Below, 264, 220), .font = Sans(10), .wraps = true,
     .lineSpacing = LooseLines, .followsRight = true, .growsTall = true},
    {.name = lblUnknown, .kind = ControlKind::Label, .place = Px(624, 494 + Below, 264, 48), .font = Sans(10, true),
     .wraps = true, .foreground = UnknownRed, .visible = false, .followsRight = true, .followsBottom = true},
    {.name = btnNameUnknown, .kind = ControlKind::Button, .text = "Name them from the roster (U)",
     .place = Px(624, 548 + Below, 264, 30), .visible = false, .tabIndex = 26, .followsRight = true, .followsBottom = true},
    // Registration mode: over the chart, which it hides.
    {.name = lblRegPrompt, .kind = ControlKind::Label, .text = "Press any button on your remote",
     .place = Px(12, 274 + Below, 600, 70), .font = Sans(22, true), .align = HorizontalAlign::Centre, .wraps = true,
     .visible = false, .growsWide = true},
    {.name = lblRegName, .kind = ControlKind::Label, .place = Px(12, 348 + Below, 600, 104), .font = Sans(44, true),
     .align = HorizontalAlign::Centre, .verticalAlign = VerticalAlign::Centre, .wraps = true, .visible = false,
     .growsWide = true, .growsTall = true},
    {.name = lblRegTyped, .kind = ControlKind::Label, .text = "Name for the next new remote (empty: the roster's next):",
     .place = Px(12, 456 + Below, 600, 36), .wraps = true, .visible = false, .followsBottom = true, .growsWide = true},
    {.name = txtRegName, .kind = ControlKind::TextBox, .place = Px(12, 494 + Below, 360, 28), .visible = false,
     .maxLength = 100, .tabIndex = 25, .accessibleName = "Name for the next new remote", .followsBottom = true},
    {.name = lblRegNote, .kind = ControlKind::Label, .place = Px(12, 526 + Below, 600, 52), .wraps = true, .visible = false,
     .followsBottom = true, .growsWide = true},
    // Two lines across the window, wrapped: a refusal says what to do.
    {.name = lblStatus, .kind = ControlKind::Label, .place = Px(12, 586 + Below, 876, 36), .wraps = true,
     .followsBottom = true, .growsWide = true},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "LessonWindow",
    .caption = "Ombrivote lesson",
    .clientWidth = 900 * TwipsPerPixel,
    .clientHeight = (630 + Below) * TwipsPerPixel,
    // Half of a 1366 x 768 screen, frame and taskbar included.
    .minClientWidth = 660 * TwipsPerPixel,
    .minClientHeight = 686 * TwipsPerPixel,
    .font = Sans(10),
    .start = StartPosition::CentreScreen,
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

const WindowLayout& LessonWindowLayout()
{
    return Layout;
}

}  // namespace ombrivote
