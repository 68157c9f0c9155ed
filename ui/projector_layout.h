// The projector view of the teacher's window: the question's number, the
// count of answers and the answer chart, full screen, on a white ground,
// every control scaling with the screen. The names of its controls, as its
// layout and behaviour use them.
#pragma once

#include <string_view>

#include "ui/window_layout.h"

namespace ombrivote::projector {

inline constexpr std::string_view lblQuestion = "lblQuestion";
inline constexpr std::string_view lblCount = "lblCount";
inline constexpr std::string_view chtAnswers = "chtAnswers";
// In the chart's place while the chart is hidden: what the class waits for.
inline constexpr std::string_view lblHidden = "lblHidden";

}  // namespace ombrivote::projector

namespace ombrivote {

// The projector view.
const WindowLayout& ProjectorLayout();

}  // namespace ombrivote
