// The teacher's window in Win32 for its benchmarks (under Wine, or on
// Windows): the window built from its layout with its behaviour bound and
// its projector view attached (hidden), as ombrivote-class makes it, its
// engine on the simulated base and the steady clock (the lesson of
// bench/lesson_window_rig.h), the program's pump.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include <windows.h>

#include "bench/lesson_window_rig.h"
#include "program/base_stack.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/recorded_end.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/projector_behaviour.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_projector_window.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::bench {

class Win32LessonBench {
public:
    // `folder`: where the lesson file goes.
    explicit Win32LessonBench(const std::filesystem::path& folder)
        : m_lesson(
            m_stack,
            [this](const lesson::EngineEvent& event) {
                if (m_behaviour)
                    m_behaviour->OnEngineEvent(event);
            },
            folder)
    {
        bus.AddBase(base);
        if (!m_lesson.Made())
            return;
        m_behaviour.emplace(m_lesson.Engine(), view, m_desktop, WallClockMs);
        view.Bind(*m_behaviour);
        m_desktop.AddWindow(view);
        m_projector.emplace(m_projectorView, [this](const KeyPress& key) { return m_behaviour->KeyPressed(key); });
        m_projectorView.Bind(*m_projector);
        m_behaviour->AttachProjector(*m_projector);
    }
    ~Win32LessonBench()
    {
        if (m_behaviour && !m_behaviour->Finished())
            view.RequestClose(CloseOrigin::Program);
        m_desktop.RemoveWindow(view);
    }
    Win32LessonBench(const Win32LessonBench&) = delete;
    Win32LessonBench& operator=(const Win32LessonBench&) = delete;

    // Starts the lesson, opens question 1 and shows its results, as the
    // teacher would (Space, S). False, said on standard output, when the
    // lesson does not start.
    bool OpenQuestion()
    {
        if (!m_behaviour || !m_behaviour->Start()) {
            std::printf("the lesson did not start on the simulated base\n");
            return false;
        }
        m_behaviour->KeyPressed({KeyPress::Named::Space});
        m_behaviour->KeyPressed({KeyPress::Named::Letter, 'S'});
        return true;
    }

    // Delivers messages as the pump does, for `ms`.
    void PumpFor(double ms)
    {
        const double until = m_stack.clock.NowMs() + ms;
        for (double left = ms; left > 0; left = until - m_stack.clock.NowMs())
            pump.WaitForEvents(left);
    }

private:
    bool m_prepared = win32::Win32IdWindows::PrepareSystem();

public:
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;

private:
    testing::NeverEnds m_end;

public:
    win32::Win32EventPump pump{m_end};

private:
    BaseStack m_stack{bus, pump};
    win32::Win32Desktop m_desktop{"Ombrivote lesson"};

public:
    win32::Win32Window view{LessonWindowLayout()};

private:
    win32::Win32ProjectorWindow m_projectorView{view.Handle()};
    BenchLesson m_lesson;
    std::optional<LessonWindowBehaviour> m_behaviour;
    std::optional<ProjectorBehaviour> m_projector;
};

}  // namespace ombrivote::bench
