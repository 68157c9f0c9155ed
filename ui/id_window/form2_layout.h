// The names of the ID window's controls, as its layout and behaviour use them.
#pragma once

#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::form2 {

inline constexpr std::string_view tmrShowID = "tmrShowID";
inline constexpr std::string_view ckLCD = "ckLCD";
inline constexpr std::string_view Timer1 = "Timer1";
inline constexpr std::string_view Label3 = "Label3";
inline constexpr std::string_view lblnvotes = "lblnvotes";
inline constexpr std::string_view lblVote = "lblVote";
inline constexpr std::string_view Label2 = "Label2";
inline constexpr std::string_view lblFobcode = "lblFobcode";
inline constexpr std::string_view Label1 = "Label1";

}  // namespace ombrivote::form2
