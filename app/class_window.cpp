#include "app/class_window.h"

#include <vector>

#include "classroom/demo_class.h"
#include "classroom/roster_save.h"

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

}  // namespace ombrivote
