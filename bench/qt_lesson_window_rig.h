// The teacher's window in Qt for its benchmarks: the QtLessonWindow of the
// program, its engine on the simulated base and the steady clock (the
// lesson of bench/lesson_window_rig.h), Qt's event pump. The platform is
// QT_QPA_PLATFORM's, offscreen when it is not set.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include <QApplication>

#include "bench/lesson_window_rig.h"
#include "program/base_stack.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/recorded_end.h"
#include "ui/qt/qt_event_pump.h"
#include "ui/qt/qt_lesson_window.h"

namespace ombrivote::bench {

class QtLessonBench {
public:
    // `name`: the program's, for Qt; `folder`: where the lesson file goes.
    QtLessonBench(const char* name, const std::filesystem::path& folder)
        : m_platform(DefaultPlatform()),
          m_argv{const_cast<char*>(name), nullptr},
          m_app(m_argc, m_argv),
          m_lesson(
              m_stack,
              [this](const lesson::EngineEvent& event) {
                  if (m_window)
                      m_window->Behaviour().OnEngineEvent(event);
              },
              folder)
    {
        bus.AddBase(base);
        if (m_lesson.Made())
            m_window.emplace(m_lesson.Engine(), WallClockMs);
    }
    ~QtLessonBench()
    {
        if (m_window && !m_window->Behaviour().Finished())
            m_window->close();
    }

    // Starts the lesson, opens question 1 and shows its results, as the
    // teacher would (Space, S), with a countdown of `seconds` when given.
    // False, said on standard output, when the lesson does not start.
    bool OpenQuestion(std::optional<int> seconds = std::nullopt)
    {
        if (!m_window || !m_window->Behaviour().Start()) {
            std::printf("the lesson did not start on the simulated base\n");
            return false;
        }
        if (seconds && !m_lesson.Engine().SetSeconds(0, seconds)) {
            std::printf("the time limit was refused: %s\n", m_lesson.Engine().Refusal().c_str());
            return false;
        }
        m_window->Behaviour().KeyPressed({KeyPress::Named::Space});
        m_window->Behaviour().KeyPressed({KeyPress::Named::Letter, 'S'});
        return true;
    }

    QtLessonWindow& Window() { return *m_window; }
    template <typename Widget>
    Widget* Child(std::string_view name)
    {
        return m_window->findChild<Widget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }

    // "offscreen", "xcb", ...
    static QString Platform() { return QGuiApplication::platformName(); }

private:
    static bool DefaultPlatform()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool m_platform;
    int m_argc = 1;
    char* m_argv[2];
    QApplication m_app;

public:
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;

private:
    testing::NeverEnds m_end;
    QtEventPump m_pump{m_end};
    BaseStack m_stack{bus, m_pump};
    BenchLesson m_lesson;
    std::optional<QtLessonWindow> m_window;
};

}  // namespace ombrivote::bench
