// The names of the start-up window's controls, as its layout and behaviour
// use them.
#pragma once

#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::form1 {

inline constexpr std::string_view Command1 = "Command1";
// Shows the result of Command1's FindBase as True or False. The ID window has a Label1 too, kept
// apart by its own namespace.
inline constexpr std::string_view Label1 = "Label1";
inline constexpr std::string_view cmdStart = "cmdStart";
inline constexpr std::string_view cmdStop = "cmdStop";
inline constexpr std::string_view cmdLCD1 = "cmdLCD1";
inline constexpr std::string_view txtLCD1 = "txtLCD1";
inline constexpr std::string_view cmdGetVotes = "cmdGetVotes";
inline constexpr std::string_view lblID = "lblID";
inline constexpr std::string_view lblVote = "lblVote";
inline constexpr std::string_view Frame1 = "Frame1";
inline constexpr std::string_view cmdSetFreq = "cmdSetFreq";
// Here and in txtfreq2, text that is no 16-bit number counts as 0; a number outside 0 to 3, such
// as 4, brings a message and is sent as 0.
inline constexpr std::string_view txtfreq1 = "txtfreq1";
inline constexpr std::string_view txtfreq2 = "txtfreq2";

}  // namespace ombrivote::form1
