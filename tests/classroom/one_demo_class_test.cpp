// One class for every demo: the vote log's demo (its remotes' first round,
// with the demo roster file), run --demo (the demo's class, with the roster
// file read as run reads it) and the teacher's window's demo (the demo's
// class with its own roster) show the same remotes, the same ones not on
// the roster and the same ones voting twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "classroom/demo_class.h"
#include "classroom/run_roster.h"
#include "program/remote_id_code.h"
#include "roster/roster_file.h"
#include "sim/demo_class.h"
#include "votelog/demo_remotes.h"

namespace ombrivote::classroom {
namespace {

std::string Code(std::uint32_t remote)
{
    return IdCodeText(static_cast<std::int32_t>(remote));
}

using Listed = std::tuple<std::string, std::int32_t, std::string, std::string, std::string>;

std::vector<Listed> Listing(const std::vector<lesson::Pupil>& pupils)
{
    std::vector<Listed> listed;
    for (const lesson::Pupil& pupil : pupils)
        listed.emplace_back(pupil.idCode, pupil.remoteID, pupil.name, pupil.studentID, pupil.email);
    return listed;
}

TEST(OneDemoClass, TheVoteLogRunAndTheWindowShowTheSameRemotes)
{
    std::set<std::string> codes, offRoster, twice;
    for (const sim::DemoPupil& pupil : sim::DemoClass::Pupils()) {
        codes.insert(Code(pupil.remote));
        if (!pupil.onRoster)
            offRoster.insert(Code(pupil.remote));
        if (pupil.votesTwice)
            twice.insert(Code(pupil.remote));
    }
    ASSERT_EQ(codes.size(), sim::DemoClass::Remotes) << "an ID code twice in the class";
    ASSERT_EQ(offRoster.size(), sim::DemoClass::NotOnTheRoster);
    ASSERT_EQ(twice.size(), sim::DemoClass::VotingTwice);

    // The vote log's demo: every remote of the class in its first round,
    // the class's double voters twice, whatever the shuffle.
    for (const std::uint32_t seed : {0u, 1u, 77u}) {
        SCOPED_TRACE(seed);
        std::map<std::string, int> presses;
        for (const std::uint32_t remote : votelog::DemoRemotes::FirstRound(seed))
            ++presses[Code(remote)];
        std::set<std::string> pressed, pressedTwice;
        for (const auto& [code, count] : presses) {
            pressed.insert(code);
            if (count == 2)
                pressedTwice.insert(code);
        }
        EXPECT_EQ(pressed, codes);
        EXPECT_EQ(pressedTwice, twice);
    }

    // The vote log's roster file leaves out the class's remotes not on the
    // roster, and only those.
    std::ostringstream notes;
    const std::optional<roster::Roster> votesRoster = roster::LoadRosterFile(OMBRIVOTE_DEMO_ROSTER, "test", notes);
    ASSERT_TRUE(votesRoster) << notes.str();
    std::set<std::string> unnamed;
    for (const std::uint32_t remote : sim::DemoClass::RemoteIDs())
        if (votesRoster->NameOf(static_cast<std::int32_t>(remote)) == nullptr)
            unnamed.insert(Code(remote));
    EXPECT_EQ(unnamed, offRoster);

    // run --demo --roster with that file and the window's demo: the same
    // pupils, with the same student IDs and e-mail addresses.
    const LessonRosterRead runRoster = LoadLessonRoster(OMBRIVOTE_DEMO_ROSTER, notes);
    ASSERT_TRUE(runRoster.pupils) << notes.str();
    const std::vector<lesson::Pupil> windowRoster = DemoClass::Roster();
    EXPECT_EQ(Listing(*runRoster.pupils), Listing(windowRoster));
    std::set<std::string> onTheWindowsRoster;
    for (const lesson::Pupil& pupil : windowRoster)
        onTheWindowsRoster.insert(pupil.idCode);
    for (const std::string& code : codes)
        EXPECT_EQ(onTheWindowsRoster.count(code), offRoster.count(code) ? 0u : 1u) << code;
}

}  // namespace
}  // namespace ombrivote::classroom
