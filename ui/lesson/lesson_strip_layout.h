// The lesson strip: a low window over the slides with the question's
// number, the count of answers, the countdown's place, and the buttons that
// run the lesson from it. The names of its controls, as its layout and
// behaviour use them.
#pragma once

#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::lesson_strip {

inline constexpr std::string_view lblQuestion = "lblQuestion";
inline constexpr std::string_view lblCount = "lblCount";
// The question's time left, when it has one; hidden otherwise.
inline constexpr std::string_view lblCountdown = "lblCountdown";
// Said once, in the count's place: the desktop keys cannot be had here.
inline constexpr std::string_view lblNote = "lblNote";
inline constexpr std::string_view btnOpen = "btnOpen";
inline constexpr std::string_view btnResults = "btnResults";
inline constexpr std::string_view btnNext = "btnNext";
inline constexpr std::string_view btnChart = "btnChart";

}  // namespace ombrivote::lesson_strip

namespace ombrivote {

// The lesson strip.
const WindowLayout& LessonStripLayout();

}  // namespace ombrivote
