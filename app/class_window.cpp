#include "app/class_window.h"

#include <sstream>
#include <vector>

#include "app/class_start.h"
#include "classroom/demo_class.h"
#include "classroom/roster_save.h"
#include "ui/desktop.h"
#include "ui/lesson_boxes.h"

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

void UseRosterFile(LessonWindowBehaviour& window, const classroom::ClassOptions& options)
{
    if (!options.rosterPath)
        return;
    const std::string path = *options.rosterPath;
    window.Registration().SetRosterFile(
        [path](std::span<const votelog::RosterRegistration> registrations) {
            return classroom::SaveRegistrations(path, registrations);
        },
        path);
}

std::optional<classroom::OpenedLesson> OpenWindowLessonOrSay(const classroom::ClassOptions& options,
                                                             const classroom::ClassSystem& system, std::ostream& err,
                                                             Desktop& desktop)
{
    std::ostringstream why;
    std::optional<classroom::OpenedLesson> opened = OpenWindowLesson(options, system, why);
    err << why.str() << std::flush;
    if (!opened)
        desktop.ShowMessageBox(LessonWarning(TeachersText(why.str())));
    return opened;
}

}  // namespace ombrivote
