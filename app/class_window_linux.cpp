// The teacher's window in Qt.
#include "app/class_window.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "app/class_start.h"
#include "app/lesson_window_exporter.h"
#include "app/qt_arguments.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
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
#include "votelog/exit_status.h"
#include "votelog/vote_log.h"

namespace ombrivote {

namespace fs = std::filesystem;

int RunLessonWindow(const classroom::ClassOptions& given, const classroom::ClassSystem& system, std::ostream& err,
                    bool startWindow)
{
    using votelog::ExitStatus::FileError;
    using votelog::ExitStatus::NoBase;
    using votelog::ExitStatus::Ok;

    QtArguments arguments(classroom::ProgramName.data());
    QApplication app(arguments.argc, arguments.argv);

    classroom::ClassOptions options = given;
    std::optional<classroom::OpenedLesson> opened;
    if (startWindow) {
        WindowStart start(system);
        QtStartWindow(start.Parts()).Run([&system] { return system.events.StopRequested(); });
        if (!start.Started())
            return Ok;
        options = start.Started()->options;
        opened = std::move(start.Started()->opened);
    } else {
        QtDesktop desktop;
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
    shown->Behaviour().SetOnDemoBase(options.demo);
    UseRosterFile(shown->Behaviour(), options);
    const fs::path lessonFile = opened->store->File();
    std::optional<QtLessonCompanions> companions;
    companions.emplace(*shown, engine->Model(), LessonWindowExporter(engine->Model(), lessonFile),
                       ExportFileStem(engine->Model()));
    if (!shown->Behaviour().Start()) {
        err << votelog::NoUsableBaseText(stack.api, classroom::ProgramName) << std::flush;
        QtDesktop().ShowMessageBox(LessonWarning(NoUsableBaseMessage(stack.api.UnopenedBase())));
        window = nullptr;
        companions.reset();
        shown.reset();
        engine.reset();
        classroom::DropUnusedLesson(*opened);
        return NoBase;
    }
    // SIGTERM, SIGINT and SIGHUP (a log-off, Ctrl-C in the terminal that
    // started it) end the lesson as closing the window does.
    QTimer stopWatch;
    stopWatch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (system.events.StopRequested())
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
