/*
 * Ties a lesson, its base and its engine together for one run. The engine's events pass through
 * one replaceable listener, and the destructor decides whether the lesson file stays.
 */
#include "classroom/lesson_session.h"

#include <utility>

namespace ombrivote::classroom {

// Relies on the order of the members: file and roster are copied before the lesson moves into the
// engine, and ChooseBackend can fill m_demoClass and m_hid because both are constructed before
// m_stack.
LessonSession::LessonSession(OpenedLesson opened, const ClassSystem& system, EventPump& pump, SessionOptions options)
    : m_opened(std::move(opened)),
      m_file(m_opened.store->File()),
      m_rosterAtStart(m_opened.lesson.roster),
      m_options(options),
      m_stack(ChooseBackend(options.base, system), pump)
{
    if (std::ostream* diagnostics = m_options.diagnostics)
        m_stack.link.SetDiagnosticReporter(
            [diagnostics](const std::string& line) { *diagnostics << ProgramName << ": " << line << '\n'; });
    m_engine.emplace(lesson::EngineParts{m_stack.link, m_stack.comms, m_stack.api, m_stack.clock, system.now},
                     *m_opened.store, std::move(m_opened.lesson), [this](const lesson::EngineEvent& event) {
                         if (m_listener)
                             m_listener(event);
                     });
}

LessonSession::~LessonSession()
{
    m_listener = nullptr;
    // Worked out while the engine still lives, since LeftUnused reads the engine's model.
    const bool drop = m_options.dropWhenLeftUnused ? LeftUnused(m_engine->Model(), m_rosterAtStart) : !m_started;
    // The engine goes before the lesson file it writes into is closed.
    m_engine.reset();
    if (drop)
        DropUnusedLesson(m_opened);
}

API_USB::Backend& LessonSession::ChooseBackend(SessionBase base, const ClassSystem& system)
{
    switch (base) {
    case SessionBase::DemoClass:
        return m_demoClass.emplace().bus;
    case SessionBase::System:
        break;
    }
    // The session owns this backend; the stack gets a reference to it.
    m_hid = system.hidBackend();
    return *m_hid;
}

bool LessonSession::Start()
{
    m_started = m_engine->Start();
    return m_started;
}

LessonSession::Listening::Listening(LessonSession& session, std::function<void(const lesson::EngineEvent&)> listener)
    : m_session(session)
{
    m_session.m_listener = std::move(listener);
}

LessonSession::Listening::~Listening()
{
    m_session.m_listener = nullptr;
}

}  // namespace ombrivote::classroom
