// The teacher's window of ombrivote-class: the question bar, the answer
// key, the live view of who has answered and the answer chart. The names of
// its controls, as its layout and behaviour use them.
#pragma once

#include <string>
#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::lesson_window {

inline constexpr std::string_view tmrPoll = "tmrPoll";
// Saves what was typed of the question (title, text, options, points)
// once the typing pauses.
inline constexpr std::string_view tmrTitle = "tmrTitle";
inline constexpr std::string_view lblQuestion = "lblQuestion";
inline constexpr std::string_view lblTitle = "lblTitle";
inline constexpr std::string_view txtTitle = "txtTitle";
// The question's text, of several lines.
inline constexpr std::string_view lblText = "lblText";
inline constexpr std::string_view txtText = "txtText";
inline constexpr std::string_view lblPoints = "lblPoints";
inline constexpr std::string_view txtPoints = "txtPoints";
inline constexpr std::string_view lblState = "lblState";
inline constexpr std::string_view btnOpen = "btnOpen";
inline constexpr std::string_view btnNext = "btnNext";
inline constexpr std::string_view btnRevote = "btnRevote";
inline constexpr std::string_view btnResults = "btnResults";
inline constexpr std::string_view btnRule = "btnRule";
inline constexpr std::string_view btnReveal = "btnReveal";
inline constexpr std::string_view btnMoreTime = "btnMoreTime";
inline constexpr std::string_view btnStopCountdown = "btnStopCountdown";
inline constexpr std::string_view lblKey = "lblKey";
inline constexpr std::string_view lblBanner = "lblBanner";
inline constexpr std::string_view lblCount = "lblCount";
inline constexpr std::string_view chtAnswers = "chtAnswers";
inline constexpr std::string_view lblWaitingCaption = "lblWaitingCaption";
inline constexpr std::string_view lblWaiting = "lblWaiting";
inline constexpr std::string_view lblUnknown = "lblUnknown";
inline constexpr std::string_view lblStatus = "lblStatus";
inline constexpr std::string_view btnProjector = "btnProjector";
inline constexpr std::string_view btnSoFar = "btnSoFar";
inline constexpr std::string_view btnExport = "btnExport";
inline constexpr std::string_view btnStrip = "btnStrip";

// The answer key's button of letter 'A'..'F': "btnKeyA".."btnKeyF".
std::string KeyButton(char letter);
// The text box of option 'A'..'F': "txtOptionA".."txtOptionF", and the
// letter before it, "lblOptionA".."lblOptionF".
std::string OptionBox(char letter);
std::string OptionLabel(char letter);

}  // namespace ombrivote::lesson_window

namespace ombrivote {

// The teacher's window.
const WindowLayout& LessonWindowLayout();

}  // namespace ombrivote
