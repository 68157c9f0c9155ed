// The teacher's window in Win32.
#include "app/class_window.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/class_start.h"
#include "app/lesson_window_exporter.h"
#include "app/win32_lesson_companions.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "console/exit_status.h"
#include "lesson/lesson_engine.h"
#include "program/base_stack.h"
#include "ui/lesson_boxes.h"
#include "ui/lesson_window_behaviour.h"
#include "ui/lesson_window_layout.h"
#include "ui/no_base_message.h"
#include "ui/projector_behaviour.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_program.h"
#include "ui/win32/win32_program_end.h"
#include "ui/win32/win32_projector_window.h"
#include "ui/win32/win32_start_window.h"
#include "ui/win32/win32_window.h"
#include "ui/win32/window_not_made.h"
#include "votelog/vote_log.h"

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
    classroom::ClassOptions options = given;
    // Declared outside the lambda below because notMade and the last step of this function use it
    // after the lambda's own objects. Without a start window it is filled here, before any lesson
    // window exists; with one, inside the lambda.
    std::optional<classroom::OpenedLesson> opened;
    if (!startWindow) {
        win32::Win32Desktop desktop(WindowTitle);
        desktop.CloseOnStop(stopRequested);
        opened = OpenWindowLessonOrSay(options, system, err, desktop);
        if (!opened)
            return FileError;
    }
    bool started = false;
    // A window that cannot be made: the lesson never started, and its file
    // made for this run holds nothing.
    const auto notMade = [&](const win32::WindowNotMade& failure) {
        err << classroom::ProgramName << ": " << failure.what() << '\n' << std::flush;
        // Nothing is open yet if the start window itself could not be made. Once the lesson has
        // started its file stays, as it may hold votes.
        if (opened && !started)
            classroom::DropUnusedLesson(*opened);
        return NoWindow;
    };

    // Set at the normal end of a lesson only. It stays false when the run ends at the start
    // window, for want of a base or in notMade; the last two drop the file themselves.
    bool leftUnused = false;
    const int status = win32::RunWithWindows(WindowTitle, notMade, [&] {
        win32::Win32Program::PrepareSystem();
        if (startWindow) {
            win32::Win32Desktop startDesktop(WindowTitle);
            startDesktop.CloseOnStop(stopRequested);
            WindowStart start(system);
            // Leaving the start window without starting a lesson is no error, so the exit status
            // is Ok.
            if (!win32::Win32StartWindow(startDesktop, start.Parts()).Run(stopRequested))
                return Ok;
            // The options are copied and the opened lesson moved out here, because start ends with
            // this block.
            options = start.Started()->options;
            opened = std::move(start.Started()->opened);
        }
        // Declared ahead of the stack, the engine and the behaviour, so that the backend they work
        // on is destroyed after them.
        LessonWindowBase base(options.demo, system);
        API_USB::Backend& backend = base.Backend();

        win32::Win32ProcessEnd end;
        win32::Win32EventPump pump(end);
        BaseStack stack(backend, pump);
        stack.link.SetDiagnosticReporter(
            [&err](const std::string& line) { err << classroom::ProgramName << ": " << line << '\n'; });

        win32::Win32Desktop desktop(WindowTitle);
        desktop.CloseOnStop(stopRequested);
        win32::Win32Window view(LessonWindowLayout());
        // The engine wants its event callback when it is made, and the behaviour wants the engine.
        // This pointer, captured by reference, breaks the circle: events that come while it is
        // null are dropped.
        LessonWindowBehaviour* window = nullptr;
        // Taken before the lesson is moved into the engine. LeftUnused later gets this roster
        // beside the engine's model, which may have changed by then.
        const std::vector<lesson::Pupil> rosterAtStart = opened->lesson.roster;
        std::optional<lesson::LessonEngine> engine;
        // The engine works on the store inside opened, so opened must stay in place until the
        // engine is gone.
        engine.emplace(lesson::EngineParts{stack.link, stack.comms, stack.api, stack.clock, system.now}, *opened->store,
                       std::move(opened->lesson), [&window](const lesson::EngineEvent& event) {
                           if (window)
                               window->OnEngineEvent(event);
                       });
        std::optional<LessonWindowBehaviour> behaviour;
        behaviour.emplace(*engine, view, desktop, system.now);
        window = &*behaviour;
        behaviour->SetOnDemoBase(options.demo);
        UseRosterFile(*behaviour, options);
        base.Follow(*behaviour);
        view.Bind(*behaviour);
        desktop.AddWindow(view);
        std::optional<Win32LessonCompanions> companions;
        // The exporter refers to the engine's model and the companions to the behaviour and the
        // desktop, so on both ways out the companions are reset first.
        companions.emplace(*behaviour, desktop, engine->Model(),
                           LessonWindowExporter(engine->Model(), opened->store->File()),
                           ExportFileStem(engine->Model()));
        // The projector view (F11), following the teacher's window.
        win32::Win32ProjectorWindow projectorView(view.Handle());
        // A key pressed in the projector view is handled by the teacher's window, so the same keys
        // work in both.
        ProjectorBehaviour projector(projectorView, [&](const KeyPress& key) { return behaviour->KeyPressed(key); });
        projectorView.Bind(projector);
        behaviour->AttachProjector(projector);

        // Everything is wired up before Start, so the callbacks are in place when it opens the
        // base. On failure the parts go in reverse order of use: window is cleared before the
        // behaviour it points to, and the engine is reset before the file it had open is dropped.
        if (!behaviour->Start()) {
            err << votelog::NoUsableBaseText(stack.api, classroom::ProgramName) << std::flush;
            desktop.ShowMessageBox(LessonWarning(NoUsableBaseMessage(stack.api.UnopenedBase())));
            companions.reset();
            desktop.RemoveWindow(view);
            window = nullptr;
            behaviour.reset();
            engine.reset();
            classroom::DropUnusedLesson(*opened);
            // Emptied so that nothing after the lambda handles the dropped lesson again.
            opened.reset();
            return NoBase;
        }
        // From here on notMade leaves the lesson file alone.
        started = true;
        // Until the window is closed: closing it ends the lesson, as do the
        // console's Ctrl-C, its closing, a log-off and a shut-down. The
        // window's poll timer brings a message at least every 200 ms.
        MSG message;
        // Finished and the stop are tested before each wait, so no further message is needed once
        // either holds. GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
        while (!behaviour->Finished() && !stopRequested() && GetMessageW(&message, nullptr, 0, 0) > 0)
            win32::DeliverMessage(message);
        // A stop or WM_QUIT leaves the loop with the lesson still running. It is closed here,
        // before Kept and LeftUnused are asked for the outcome.
        if (!behaviour->Finished())
            behaviour->CloseRequested(CloseOrigin::Program);
        companions.reset();
        desktop.RemoveWindow(view);
        window = nullptr;
        // Dropped once the engine and the window are gone.
        leftUnused = classroom::LeftUnused(engine->Model(), rosterAtStart);
        return behaviour->Kept() ? Ok : FileError;
    });
    if (leftUnused && opened)
        classroom::DropUnusedLesson(*opened);
    return status;
}

}  // namespace ombrivote
