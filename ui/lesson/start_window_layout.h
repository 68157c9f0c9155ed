// The start window of ombrivote-class: a new lesson (class name, roster
// file, question file, anonymous or not) or one of today's lessons to go on
// with, and, when no base answers, what to do about it. The names of its
// controls, as its layout and behaviour use them.
#pragma once

#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::start_window {

inline constexpr std::string_view lblClass = "lblClass";
inline constexpr std::string_view txtClass = "txtClass";
inline constexpr std::string_view lblRoster = "lblRoster";
inline constexpr std::string_view txtRoster = "txtRoster";
inline constexpr std::string_view btnBrowse = "btnBrowse";
inline constexpr std::string_view lblQuestions = "lblQuestions";
inline constexpr std::string_view txtQuestions = "txtQuestions";
inline constexpr std::string_view btnQuestions = "btnQuestions";
inline constexpr std::string_view chkAnonymous = "chkAnonymous";
inline constexpr std::string_view btnStart = "btnStart";
inline constexpr std::string_view lblToday = "lblToday";
inline constexpr std::string_view lstToday = "lstToday";
inline constexpr std::string_view btnReopen = "btnReopen";
inline constexpr std::string_view lblNoBase = "lblNoBase";
inline constexpr std::string_view btnRetry = "btnRetry";
inline constexpr std::string_view btnDemo = "btnDemo";
inline constexpr std::string_view btnCancel = "btnCancel";

}  // namespace ombrivote::start_window

namespace ombrivote {

// The start window.
const WindowLayout& StartWindowLayout();

}  // namespace ombrivote
