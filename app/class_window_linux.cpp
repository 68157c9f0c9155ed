// The teacher's window in Qt.
#include "app/class_window.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "app/class_start.h"
#include "app/lesson_window_exporter.h"
#include "app/qt_arguments.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "console/exit_status.h"
#include "lesson/lesson_engine.h"
#include "program/base_stack.h"
#include "program/program_end.h"
#include "ui/lesson_boxes.h"
#include "ui/no_base_message.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_event_pump.h"
#include "ui/qt/qt_lesson_companions.h"
#include "ui/qt/qt_lesson_window.h"
#include "ui/qt/qt_start_window.h"
#include "votelog/vote_log.h"

namespace ombrivote {

namespace fs = std::filesystem;

void SayRefusedOptions(const std::string& error)
{
    // Without a screen to show it on (a script run elsewhere, an offscreen
    // platform), no box: Qt would end the program, or wait on a box unseen.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view kind = platform ? platform : "";
    if ((!set("DISPLAY") && !set("WAYLAND_DISPLAY")) || kind.starts_with("offscreen") || kind.starts_with("minimal"))
        return;
    QtArguments arguments(classroom::ProgramName.data());
    QApplication app(arguments.argc, arguments.argv);
    QtDesktop().ShowMessageBox(RefusedOptionsMessage(error));
}

int RunLessonWindow(const classroom::ClassOptions& given, const classroom::ClassSystem& system, std::ostream& err,
                    bool startWindow)
{
    using console::ExitStatus::FileError;
    using console::ExitStatus::NoBase;
    using console::ExitStatus::Ok;

    QtArguments arguments(classroom::ProgramName.data());
    QApplication app(arguments.argc, arguments.argv);

    // SIGTERM, SIGINT and SIGHUP (a log-off, Ctrl-C in the terminal that
    // started it), taken by every window and box of the run.
    const auto stopRequested = [&system] { return system.events.StopRequested(); };
    classroom::ClassOptions options = given;
    std::optional<classroom::OpenedLesson> opened;
    if (startWindow) {
        WindowStart start(system);
        QtStartWindow(start.Parts()).Run(stopRequested);
        if (!start.Started())
            return Ok;
        options = start.Started()->options;
        opened = std::move(start.Started()->opened);
    } else {
        QtDesktop desktop(stopRequested);
        opened = OpenWindowLessonOrSay(options, system, err, desktop);
    }
    if (!opened)
        return FileError;

    LessonWindowBase base(options.demo, system);
    API_USB::Backend& backend = base.Backend();

    ProcessEnd end;
    QtEventPump pump(end);
    BaseStack stack(backend, pump);
    stack.link.SetDiagnosticReporter(
        [&err](const std::string& line) { err << classroom::ProgramName << ": " << line << '\n'; });

    QtLessonWindow* window = nullptr;
    const std::vector<lesson::Pupil> rosterAtStart = opened->lesson.roster;
    std::optional<lesson::LessonEngine> engine;
    engine.emplace(lesson::EngineParts{stack.link, stack.comms, stack.api, stack.clock, system.now}, *opened->store,
                   std::move(opened->lesson), [&window](const lesson::EngineEvent& event) {
                       if (window)
                           window->Behaviour().OnEngineEvent(event);
                   });
    std::optional<QtLessonWindow> shown;
    shown.emplace(*engine, system.now);
    window = &*shown;
    // A box or dialog open at a stop closes, so that the lesson ends and the
    // program with it.
    shown->CloseBoxesOnStop(stopRequested);
    shown->Behaviour().SetOnDemoBase(options.demo);
    UseRosterFile(shown->Behaviour(), options);
    base.Follow(shown->Behaviour());
    const fs::path lessonFile = opened->store->File();
    std::optional<QtLessonCompanions> companions;
    companions.emplace(*shown, engine->Model(), LessonWindowExporter(engine->Model(), lessonFile),
                       ExportFileStem(engine->Model()));
    companions->CloseBoxesOnStop(stopRequested);
    if (!shown->Behaviour().Start()) {
        err << votelog::NoUsableBaseText(stack.api, classroom::ProgramName) << std::flush;
        QtDesktop(stopRequested).ShowMessageBox(LessonWarning(NoUsableBaseMessage(stack.api.UnopenedBase())));
        window = nullptr;
        companions.reset();
        shown.reset();
        engine.reset();
        classroom::DropUnusedLesson(*opened);
        return NoBase;
    }
    // A stop ends the lesson as closing the window does.
    QTimer stopWatch;
    stopWatch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (stopRequested())
            shown->close();
    });
    stopWatch.start(static_cast<int>(lesson::LessonEngine::PollIntervalMs));
    app.exec();
    stopWatch.stop();
    // Ended other than by the window's close: the lesson is ended as well.
    if (!shown->Behaviour().Finished())
        shown->close();
    window = nullptr;
    const bool kept = shown->Behaviour().Kept();
    const bool unused = classroom::LeftUnused(engine->Model(), rosterAtStart);
    companions.reset();
    shown.reset();
    engine.reset();
    if (unused)
        classroom::DropUnusedLesson(*opened);
    return kept ? Ok : FileError;
}

}  // namespace ombrivote
