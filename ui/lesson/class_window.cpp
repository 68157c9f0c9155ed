/*
 * Opens the lesson that the teacher's window shows and joins the two. Opening fills in the demo's
 * class name and pupils; a failure goes to the error stream and to a message box, and leaves no
 * lesson. The demo's pupils and the saving of the roster file are hooked onto the window's
 * registration mode as callbacks.
 */
#include "ui/lesson/class_window.h"

#include <vector>

#include "classroom/demo_class.h"
#include "classroom/roster_save.h"
#include "ui/framework/desktop.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_problems.h"

namespace ombrivote {

classroom::LessonOpening OpenWindowLesson(const classroom::ClassOptions& given, const classroom::ClassSystem& system,
                                          std::ostream& notes)
{
    classroom::ClassOptions options = given;
    // The default name is set only when neither a class nor a roster is given, so a demo started
    // with a roster keeps its own.
    if (options.demo && !options.className && !options.rosterPath)
        options.className = "Demo class";
    return classroom::OpenLesson(options, system, notes,
                                 options.demo ? classroom::DemoClass::Roster() : std::vector<lesson::Pupil>{});
}

void FollowDemoClass(classroom::LessonSession& session, LessonWindowBehaviour& window)
{
    // Outside the demo the pointer is null and nothing is hooked. The callback keeps the bare
    // pointer, which is why the window must go first.
    if (classroom::DemoClass* pupils = session.DemoPupils())
        window.Registration().WatchMode([pupils](bool registering) { pupils->Registering(registering); });
}

void UseRosterFile(LessonWindowBehaviour& window, const classroom::ClassOptions& options)
{
    // A rehearsal on the demo's remotes never writes them into a class's
    // roster: its names are kept in the demo's lesson only.
    if (!options.rosterPath || options.demo)
        return;
    // The callback outlives this call, so it holds its own copy of the path and not a reference
    // into the options.
    const std::string path = *options.rosterPath;
    window.Registration().SetRosterFile(
        [path](std::span<const roster::RosterRegistration> registrations) {
            return classroom::SaveRegistrations(path, registrations);
        },
        path);
}

MessageBoxText RefusedOptionsMessage(const std::string& error)
{
    return {"",
            "Ombrivote lesson cannot start with the options of the shortcut or menu entry that started it: " + error
                + ".\r\nMend the shortcut, or start Ombrivote lesson from the menu.",
            MessageIcon::Information};
}

std::optional<classroom::OpenedLesson> OpenWindowLessonOrSay(const classroom::ClassOptions& options,
                                                             const classroom::ClassSystem& system, std::ostream& err,
                                                             Desktop& desktop)
{
    classroom::LessonOpening opening = OpenWindowLesson(options, system, err);
    if (!opening.opened) {
        err << classroom::ConsoleLine(opening.problem) << std::flush;
        desktop.ShowMessageBox(LessonWarning(TeachersWords(opening.problem)));
    }
    // After a failure this is an empty optional, and the teacher has already been told why.
    return std::move(opening.opened);
}

}  // namespace ombrivote
