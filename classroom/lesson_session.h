// One lesson on one base, as `run` and the teacher's window run it: the
// opened lesson, the base it runs on (the system's HID devices or a demo's
// simulated base), the link and protocol on that base and the lesson engine.
// The members are made in that order and taken down in the reverse one, the
// engine first; a lesson file made for this session that holds nothing when
// it ends (the base could not be used, or a window lesson left as it was
// made) is removed then, in one place.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "classroom/class_tool.h"
#include "classroom/demo_class.h"
#include "classroom/lesson_run.h"
#include "lesson/lesson_engine.h"
#include "link/api_usb.h"
#include "link/event_pump.h"
#include "program/base_stack.h"

namespace ombrivote::classroom {

// The base of a session.
enum class SessionBase {
    System,     // the system's HID devices
    DemoClass,  // the simulated base with the demo's class answering each question
};

struct SessionOptions {
    SessionBase base = SessionBase::System;
    // Which lesson made for the session is dropped at its end: by default
    // one that Start() did not start; with this, one left as it was made
    // (LeftUnused), as the window does, whether it started or not.
    bool dropWhenLeftUnused = false;
    // Where the link's diagnostic lines go; nowhere when null.
    std::ostream* diagnostics = nullptr;
};

class LessonSession {
public:
    // `pump` is the program's and outlives the session.
    LessonSession(OpenedLesson opened, const ClassSystem& system, EventPump& pump, SessionOptions options);
    ~LessonSession();
    LessonSession(const LessonSession&) = delete;
    LessonSession& operator=(const LessonSession&) = delete;

    lesson::LessonEngine& Engine() { return *m_engine; }
    BaseStack& Stack() { return m_stack; }
    // The demo's class on its simulated base; null on any other base.
    DemoClass* DemoPupils() { return m_demoClass ? &*m_demoClass->pupils : nullptr; }
    const std::filesystem::path& LessonFile() const { return m_file; }

    // Starts the engine on the base; false when no base can be used. A
    // window starts it through its behaviour instead.
    bool Start();

    // The engine's reports go to `listener` while this object lives: a
    // window declared after the session listens through one declared after
    // the window, so that no report reaches a window already gone.
    class Listening {
    public:
        Listening(LessonSession& session, std::function<void(const lesson::EngineEvent&)> listener);
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

    private:
        LessonSession& m_session;
    };

private:
    API_USB::Backend& ChooseBackend(SessionBase base, const ClassSystem& system);

    OpenedLesson m_opened;
    const std::filesystem::path m_file;
    const std::vector<lesson::Pupil> m_rosterAtStart;
    const SessionOptions m_options;
    std::optional<DemoClassBase> m_demoClass;
    std::unique_ptr<API_USB::Backend> m_hid;
    BaseStack m_stack;
    std::function<void(const lesson::EngineEvent&)> m_listener;
    std::optional<lesson::LessonEngine> m_engine;
    bool m_started = false;
};

}  // namespace ombrivote::classroom
