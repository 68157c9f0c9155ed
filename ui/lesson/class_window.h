// ombrivote-class started without a command: the teacher's window, on the
// base or, with --demo, on the simulated base with the demo's class.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "classroom/class_options.h"
#include "classroom/class_tool.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "classroom/lesson_session.h"
#include "ui/framework/desktop.h"
#include "ui/lesson/lesson_window_behaviour.h"

namespace ombrivote {

// The lesson the window runs, as run's options give it; the demo's is
// "Demo class" with the demo roster unless they name another; what is only
// noted goes to `notes`.
classroom::LessonOpening OpenWindowLesson(const classroom::ClassOptions& options, const classroom::ClassSystem& system,
                                          std::ostream& notes);

// OpenWindowLesson for a window started from a menu or a shortcut, where
// nobody may read `err`: what keeps the lesson from opening goes to `err`
// as the command line says it and, in a teacher's words, into a message box.
class Desktop;
std::optional<classroom::OpenedLesson> OpenWindowLessonOrSay(const classroom::ClassOptions& options,
                                                             const classroom::ClassSystem& system, std::ostream& err,
                                                             Desktop& desktop);

// Options that the window program refuses (`error`, the usage line's
// cause), told in a message box: for a menu entry or a shortcut whose
// options are wrong, where nobody reads the error stream.
void SayRefusedOptions(const std::string& error);
// The box's text, in a teacher's words.
MessageBoxText RefusedOptionsMessage(const std::string& error);

// In the demo, the class presses in the window's registration mode as
// pupils coming to the base do; the window must not outlive the session.
void FollowDemoClass(classroom::LessonSession& session, LessonWindowBehaviour& window);

// Registration mode saves into the lesson's roster file, when it has one
// and the lesson is not the demo's.
void UseRosterFile(LessonWindowBehaviour& window, const classroom::ClassOptions& options);

// Runs the lesson in the window until it is closed; returns the exit status.
// With `startWindow`, the lesson is the one the teacher starts in the start
// window (the options are not used); cancelled there, the program ends.
int RunLessonWindow(const classroom::ClassOptions& options, const classroom::ClassSystem& system, std::ostream& err,
                    bool startWindow = false);

}  // namespace ombrivote
