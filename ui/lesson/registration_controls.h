// The controls of the teacher's window that registration mode uses (they
// stand in LessonWindowLayout()), as its layout and behaviour name them.
#pragma once

#include <string_view>

namespace ombrivote::registration {

inline constexpr std::string_view btnRegister = "btnRegister";
inline constexpr std::string_view lblRegPrompt = "lblRegPrompt";
inline constexpr std::string_view lblRegName = "lblRegName";
inline constexpr std::string_view lblRegTyped = "lblRegTyped";
inline constexpr std::string_view txtRegName = "txtRegName";
inline constexpr std::string_view lblRegNote = "lblRegNote";
// Beside the list of remotes not on the roster.
inline constexpr std::string_view btnNameUnknown = "btnNameUnknown";

}  // namespace ombrivote::registration
