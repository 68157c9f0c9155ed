/*
 * Opens the lesson for the teacher's window, then ties that window to its roster file and to the
 * demo's pupils. OpenWindowLessonOrSay wraps OpenWindowLesson so that a failure also shows in a
 * box. Once the window's behaviour exists, UseRosterFile and LessonWindowBase::Follow hook into
 * its registration; RunLessonWindow calls both before Start.
 */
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
    // Only a demo with neither a class name nor a roster file gets this name. It goes into the
    // copy, so the caller's options stay as given.
    if (options.demo && !options.className && !options.rosterPath)
        options.className = "Demo class";
    return classroom::OpenLesson(options, system, err,
                                 options.demo ? classroom::DemoClass::Roster() : std::vector<lesson::Pupil>{});
}

void LessonWindowBase::Follow(LessonWindowBehaviour& window)
{
    // The callback keeps this object's address, so the LessonWindowBase has to outlive the
    // window's registration.
    if (m_demo)
        window.Registration().WatchMode([this](bool registering) { m_demo->pupils->Registering(registering); });
}

void UseRosterFile(LessonWindowBehaviour& window, const classroom::ClassOptions& options)
{
    // A rehearsal on the demo's remotes never writes them into a class's
    // roster: its names are kept in the demo's lesson only.
    if (!options.rosterPath || options.demo)
        return;
    // The callback holds its own copy of the path and so does not depend on how long the options
    // live.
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
    // Collected first because the text is needed twice, for err and for the box. On success it
    // still goes to err, but no box opens.
    std::ostringstream why;
    std::optional<classroom::OpenedLesson> opened = OpenWindowLesson(options, system, why);
    err << why.str() << std::flush;
    if (!opened)
        desktop.ShowMessageBox(LessonWarning(TeachersText(why.str())));
    return opened;
}

}  // namespace ombrivote
