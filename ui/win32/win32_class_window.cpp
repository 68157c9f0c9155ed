// The teacher's window in Win32.
#include "ui/lesson/class_window.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "classroom/class_options.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "classroom/lesson_session.h"
#include "console/exit_status.h"
#include "lesson/lesson_engine.h"
#include "program/catalogue.h"
#include "program/no_base_text.h"
#include "ui/id_window/no_base_message.h"
#include "ui/lesson/class_start.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_exporter.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_lesson_companions.h"
#include "ui/win32/win32_lesson_window.h"
#include "ui/win32/win32_process_end.h"
#include "ui/win32/win32_start_window.h"
#include "ui/win32/window_not_made.h"

namespace ombrivote {

namespace {

const std::string WindowTitle = "Ombrivote lesson";

}  // namespace

void SayRefusedOptions(const std::string& error)
{
    win32::Win32Desktop(WindowTitle).ShowMessageBox(RefusedOptionsMessage(error));
}

int RunLessonWindow(const classroom::ClassOptions& given, const classroom::ClassSystem& system, std::ostream& err,
                    bool startWindow)
{
    using console::ExitStatus::FileError;
    using console::ExitStatus::NoBase;
    using console::ExitStatus::NoWindow;
    using console::ExitStatus::Ok;

    // The console's Ctrl-C and its closing, a log-off and a shut-down, taken
    // by every window and box of the run.
    const auto stopRequested = [&system] { return system.events.StopRequested(); };
    UseLanguage(classroom::LanguageOf(given));
    classroom::ClassOptions options = given;
    std::optional<classroom::OpenedLesson> opened;
    if (!startWindow) {
        win32::Win32Desktop desktop(WindowTitle);
        desktop.CloseOnStop(stopRequested);
        opened = OpenWindowLessonOrSay(options, system, err, desktop);
        if (!opened)
            return FileError;
    }
    // A window that cannot be made: the lesson never started, and its file
    // made for this run holds nothing (the session, when it was made,
    // drops it as it goes).
    const auto notMade = [&](const win32::WindowNotMade& failure) {
        err << classroom::ProgramName << ": " << failure.what() << '\n' << std::flush;
        if (opened)
            classroom::DropUnusedLesson(*opened);
        return NoWindow;
    };

    return win32::RunWithWindows(WindowTitle, notMade, [&] {
        win32::Win32IdWindows::PrepareSystem();
        if (startWindow) {
            win32::Win32Desktop startDesktop(WindowTitle);
            startDesktop.CloseOnStop(stopRequested);
            WindowStart start(system, &err);
            if (!win32::Win32StartWindow(startDesktop, start.Parts()).Run(stopRequested))
                return Ok;
            options = start.Started()->options;
            opened = std::move(start.Started()->opened);
        }
        win32::Win32ProcessEnd end;
        win32::Win32EventPump pump(end);
        // Taken down after the windows below, the engine first; a lesson
        // left as it was made is dropped then.
        classroom::LessonSession session(
            std::move(*opened), system, pump,
            {options.demo ? classroom::SessionBase::DemoClass : classroom::SessionBase::System, true, &err});
        opened.reset();
        lesson::LessonEngine& engine = session.Engine();

        win32::Win32Desktop desktop(WindowTitle);
        desktop.CloseOnStop(stopRequested);
        Win32LessonWindow window(engine, desktop, system.now);
        LessonWindowBehaviour& behaviour = window.Behaviour();
        behaviour.SetOnDemoBase(options.demo);
        UseRosterFile(behaviour, options);
        FollowDemoClass(session, behaviour);
        Win32LessonCompanions companions(behaviour, desktop, engine.Model(),
                                         LessonWindowExporter(engine.Model(), session.LessonFile()),
                                         ExportFileStem(engine.Model()));
        classroom::LessonSession::Listening listening(
            session, [&behaviour](const lesson::EngineEvent& event) { behaviour.OnEngineEvent(event); });

        if (!behaviour.Start()) {
            err << NoUsableBaseText(session.Stack().api, classroom::ProgramName) << std::flush;
            desktop.ShowMessageBox(LessonWarning(NoUsableBaseMessage(session.Stack().api.UnopenedBase())));
            return NoBase;
        }
        // Until the window is closed: closing it ends the lesson, as do the
        // console's Ctrl-C, its closing, a log-off and a shut-down. The
        // window's poll timer brings a message at least every 200 ms.
        MSG message;
        while (!behaviour.Finished() && !stopRequested() && GetMessageW(&message, nullptr, 0, 0) > 0)
            win32::DeliverMessage(message);
        if (!behaviour.Finished())
            behaviour.CloseRequested(CloseOrigin::Program);
        return behaviour.Kept() ? Ok : FileError;
    });
}

}  // namespace ombrivote
