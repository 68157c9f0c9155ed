#include "ui/lesson_boxes.h"

#include <utility>

#include "ui/lesson_window_layout.h"
#include "ui/translation.h"

namespace ombrivote {

MessageBoxText LessonWarning(std::string text)
{
    return LessonWarning(MessageBoxText{"", std::move(text)});
}

MessageBoxText LessonWarning(MessageBoxText box)
{
    if (box.title.empty())
        box.title = Translate(LessonWindowLayout().name, LessonWindowLayout().caption);
    box.icon = MessageIcon::Warning;
    return box;
}

}  // namespace ombrivote
