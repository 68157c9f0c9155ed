#include "app/class_window.h"

#include <vector>

#include "classroom/demo_class.h"

namespace ombrivote {

std::optional<classroom::OpenedLesson> OpenWindowLesson(const classroom::ClassOptions& given,
                                                        const classroom::ClassSystem& system, std::ostream& err)
{
    classroom::ClassOptions options = given;
    if (options.demo && !options.className && !options.rosterPath)
        options.className = "Demo class";
    return classroom::OpenLesson(options, system, err,
                                 options.demo ? classroom::DemoClass::Roster() : std::vector<lesson::Pupil>{});
}

}  // namespace ombrivote
