// Registering remotes during a lesson: a remote that is not on the roster
// takes a pupil's name. The lesson keys votes by the remote's ID code, so
// the remote's votes count for the pupil as soon as the roster says so.
#include <algorithm>

#include "lesson/lesson_engine.h"
#include "program/remote_id_code.h"

namespace ombrivote::lesson {

std::optional<std::size_t> LessonEngine::RegisterRemote(std::int32_t remoteID, std::string_view name)
{
    if (m_lesson.anonymous) {
        Refuse("an anonymous lesson names no remote");
        return std::nullopt;
    }
    const std::string idCode = IdCodeText(remoteID);
    if (const Pupil* pupil = m_roster.PupilOf(idCode)) {
        Refuse(idCode + " is " + pupil->name + "'s remote already");
        return std::nullopt;
    }
    std::vector<Pupil>& roster = m_lesson.roster;
    const auto waiting = std::find_if(roster.begin(), roster.end(), [&](const Pupil& pupil) {
        return pupil.idCode.empty() && (name.empty() || pupil.name == name);
    });
    if (waiting == roster.end() && !name.empty()) {
        const auto named = std::find_if(roster.begin(), roster.end(), [&](const Pupil& p) { return p.name == name; });
        if (named != roster.end()) {
            Refuse(std::string(name) + " has a remote already: " + named->idCode);
            return std::nullopt;
        }
    }
    if (waiting == roster.end() && name.empty()) {
        Refuse("every pupil on the roster has a remote");
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(waiting - roster.begin());
    Pupil pupil;
    if (waiting == roster.end())
        pupil.name = std::string(name);
    else
        pupil = *waiting;
    pupil.idCode = idCode;
    pupil.remoteID = remoteID;
    if (waiting == roster.end())
        roster.push_back(pupil);
    else
        *waiting = pupil;
    m_roster = RosterIndex(m_lesson);
    Save([this, index, pupil = std::move(pupil)] { return m_store.SavePupil(index, pupil); });
    return index;
}

}  // namespace ombrivote::lesson
