// The window of the lesson so far: the lesson's questions, one line each,
// with how many answered and the share correct, or the pupils' table (a
// pupil a row, a question a column, then the total), one in place of the
// other; the table's order; Export… and Close. The names of its controls,
// as its layout and behaviour use them.
#pragma once

#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::lesson_so_far {

inline constexpr std::string_view tmrRefresh = "tmrRefresh";
inline constexpr std::string_view lblHeading = "lblHeading";
inline constexpr std::string_view lblQuestions = "lblQuestions";
inline constexpr std::string_view txtPupils = "txtPupils";
inline constexpr std::string_view btnShowPupils = "btnShowPupils";
inline constexpr std::string_view btnShowQuestions = "btnShowQuestions";
inline constexpr std::string_view btnByName = "btnByName";
inline constexpr std::string_view btnByTotal = "btnByTotal";
inline constexpr std::string_view btnExport = "btnExport";
inline constexpr std::string_view btnClose = "btnClose";

}  // namespace ombrivote::lesson_so_far

namespace ombrivote {

const WindowLayout& LessonSoFarLayout();

}  // namespace ombrivote
