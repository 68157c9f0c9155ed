/*
 * Turns a text or a ready box into a warning box; the text form goes through the box form, so both
 * get the same default title.
 */
#include "ui/lesson/lesson_boxes.h"

#include <utility>

#include "ui/framework/translation.h"
#include "ui/lesson/lesson_window_layout.h"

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
