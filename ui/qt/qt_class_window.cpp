// The teacher's window in Qt.
#include "ui/lesson/class_window.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "classroom/class_options.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "classroom/lesson_session.h"
#include "console/exit_status.h"
#include "lesson/lesson_engine.h"
#include "program/catalogue.h"
#include "program/no_base_text.h"
#include "program/program_end.h"
#include "ui/id_window/no_base_message.h"
#include "ui/lesson/class_start.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_window_exporter.h"
#include "ui/qt/qt_arguments.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_event_pump.h"
#include "ui/qt/qt_lesson_companions.h"
#include "ui/qt/qt_lesson_window.h"
#include "ui/qt/qt_start_window.h"
#include "ui/qt/qt_translation.h"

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
    const std::string language = classroom::LanguageOf(given);
    UseLanguage(language);
    LoadQtTranslation(language);

    // SIGTERM, SIGINT and SIGHUP (a log-off, Ctrl-C in the terminal that
    // started it), taken by every window and box of the run.
    const auto stopRequested = [&system] { return system.events.StopRequested(); };
    classroom::ClassOptions options = given;
    std::optional<classroom::OpenedLesson> opened;
    if (startWindow) {
        WindowStart start(system, &err);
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

    ProcessEnd end;
    QtEventPump pump(end);
    // Taken down after the windows below, the engine first; a lesson left as
    // it was made is dropped then.
    classroom::LessonSession session(
        std::move(*opened), system, pump,
        {options.demo ? classroom::SessionBase::DemoClass : classroom::SessionBase::System, true, &err});
    opened.reset();
    lesson::LessonEngine& engine = session.Engine();

    QtLessonWindow shown(engine, system.now);
    // A box or dialog open at a stop closes, so that the lesson ends and the
    // program with it.
    shown.CloseBoxesOnStop(stopRequested);
    shown.Behaviour().SetOnDemoBase(options.demo);
    UseRosterFile(shown.Behaviour(), options);
    FollowDemoClass(session, shown.Behaviour());
    QtLessonCompanions companions(shown, engine.Model(), LessonWindowExporter(engine.Model(), session.LessonFile()),
                                  ExportFileStem(engine.Model()));
    companions.CloseBoxesOnStop(stopRequested);
    classroom::LessonSession::Listening listening(
        session, [&shown](const lesson::EngineEvent& event) { shown.Behaviour().OnEngineEvent(event); });
    if (!shown.Behaviour().Start()) {
        err << NoUsableBaseText(session.Stack().api, classroom::ProgramName) << std::flush;
        QtDesktop(stopRequested).ShowMessageBox(LessonWarning(NoUsableBaseMessage(session.Stack().api.UnopenedBase())));
        return NoBase;
    }
    // A stop ends the lesson as closing the window does.
    QTimer stopWatch;
    stopWatch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (stopRequested())
            shown.close();
    });
    stopWatch.start(static_cast<int>(lesson::LessonEngine::PollIntervalMs));
    app.exec();
    stopWatch.stop();
    // Ended other than by the window's close: the lesson is ended as well.
    if (!shown.Behaviour().Finished())
        shown.close();
    const bool kept = shown.Behaviour().Kept();
    return kept ? Ok : FileError;
}

}  // namespace ombrivote
