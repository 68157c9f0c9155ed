// The message boxes in which ombrivote-class tells the teacher that
// something went wrong: the warning icon, and the title of its windows
// ("Ombrivote lesson") where the box has no title of its own.
#pragma once

#include <string>

#include "ui/framework/desktop.h"

namespace ombrivote {

MessageBoxText LessonWarning(std::string text);
MessageBoxText LessonWarning(MessageBoxText box);

}  // namespace ombrivote
