// The demo's virtual base window as data: the LCD, the base's state and
// four remotes, each with its ID box, answer buttons A to F and what its last
// press did. Each toolkit builds the window from it.
#pragma once

#include <string>
#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote {

namespace virtual_base {

inline constexpr int RemoteCount = 4;
inline constexpr int AnswerCount = 6;  // 'a'..'f'

inline constexpr std::string_view lcdLine1 = "lcdLine1";
inline constexpr std::string_view lcdLine2 = "lcdLine2";
inline constexpr std::string_view frequencyPair = "frequencyPair";
inline constexpr std::string_view polling = "polling";
inline constexpr std::string_view tmrRefresh = "tmrRefresh";

// remoteID1..4, remote1AnswerA..remote4AnswerF, remote1LastPress..: remote
// 0..3, answer 0..5.
std::string RemoteIDBox(int remote);
std::string AnswerButton(int remote, int answer);
std::string LastPressLabel(int remote);

}  // namespace virtual_base

const WindowLayout& VirtualBaseLayout();

}  // namespace ombrivote
