// The teacher's window in Qt.
#include "app/class_window.h"

#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QMessageBox>

#include "app/qt_arguments.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "lesson/lesson_engine.h"
#include "program/base_stack.h"
#include "program/program_end.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/qt/qt_event_pump.h"
#include "ui/qt/qt_lesson_window.h"
#include "votelog/exit_status.h"
#include "votelog/vote_log.h"

namespace ombrivote {

namespace {

// The simulated base of the demo with its class answering on it.
struct DemoBase {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    std::optional<classroom::DemoClass> pupils;

    DemoBase()
    {
        bus.AddBase(base);
        pupils.emplace(base);
    }
};

}  // namespace

int RunLessonWindow(const classroom::ClassOptions& given, const classroom::ClassSystem& system, std::ostream& err)
{
    using votelog::ExitStatus::FileError;
    using votelog::ExitStatus::NoBase;
    using votelog::ExitStatus::Ok;

    QtArguments arguments(classroom::ProgramName.data());
    QApplication app(arguments.argc, arguments.argv);

    classroom::ClassOptions options = given;
    if (options.demo && !options.className && !options.rosterPath)
        options.className = "Demo class";
    std::optional<classroom::OpenedLesson> opened = classroom::OpenLesson(
        options, system, err, options.demo ? classroom::DemoClass::Roster() : std::vector<lesson::Pupil>{});
    if (!opened)
        return FileError;

    std::optional<DemoBase> demo;
    std::unique_ptr<API_USB::Backend> hid;
    if (options.demo)
        demo.emplace();
    else
        hid = system.hidBackend();
    API_USB::Backend& backend = demo ? static_cast<API_USB::Backend&>(demo->bus) : *hid;

    ProcessEnd end;
    QtEventPump pump(end);
    BaseStack stack(backend, pump);
    stack.link.SetDiagnosticReporter([&err](const std::string& line) {
        err << classroom::ProgramName << ": " << line << '\n';
    });

    QtLessonWindow* window = nullptr;
    std::optional<lesson::LessonEngine> engine;
    engine.emplace(lesson::EngineParts{stack.link, stack.comms, stack.api, stack.clock, system.now}, *opened->store,
                   std::move(opened->lesson), [&window](const lesson::EngineEvent& event) {
                       if (window)
                           window->Behaviour().OnEngineEvent(event);
                   });
    std::optional<QtLessonWindow> shown;
    shown.emplace(*engine, system.now);
    window = &*shown;
    if (!shown->Behaviour().Start()) {
        err << votelog::NoBaseText << std::flush;
        QMessageBox::warning(nullptr, QCoreApplication::translate("LessonWindow", "Ombrivote lesson"),
                             QString::fromStdString(votelog::NoBaseText).trimmed());
        window = nullptr;
        shown.reset();
        engine.reset();
        classroom::DropUnusedLesson(*opened);
        return NoBase;
    }
    app.exec();
    // Ended other than by the window's close: the lesson is ended as well.
    if (!shown->Behaviour().Finished())
        shown->close();
    window = nullptr;
    return shown->Behaviour().Kept() ? Ok : FileError;
}

}  // namespace ombrivote
