// The window that exports a lesson for a spreadsheet or a gradebook: one
// button per export, what came of the last one, and Close. The names of its
// controls, as its layout and behaviour use them.
#pragma once

#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::lesson_export {

inline constexpr std::string_view lblWhat = "lblWhat";
inline constexpr std::string_view btnResults = "btnResults";
inline constexpr std::string_view btnScores = "btnScores";
inline constexpr std::string_view btnMoodle = "btnMoodle";
inline constexpr std::string_view btnCanvas = "btnCanvas";
inline constexpr std::string_view lblCanvasNote = "lblCanvasNote";
inline constexpr std::string_view lblOutcome = "lblOutcome";
inline constexpr std::string_view btnClose = "btnClose";

}  // namespace ombrivote::lesson_export

namespace ombrivote {

// The export window of ombrivote-class.
const WindowLayout& LessonExportLayout();

}  // namespace ombrivote
