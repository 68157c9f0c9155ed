// The class of --demo and its roster: 30 remotes, every one in the first
// round and a few twice, the roster naming all but the last few.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "roster/roster_file.h"
#include "votelog/demo_remotes.h"

namespace ombrivote::votelog {

using roster::LoadRosterFile;
using roster::Roster;

namespace {

TEST(DemoRemotes, TheFirstRoundHasEveryRemoteAndAFewTwice)
{
    const std::vector<std::uint32_t>& ids = DemoRemotes::RemoteIDs();
    ASSERT_EQ(ids.size(), 30u);
    // The seed picks the round, but the counts below must hold whatever it is, 0 included.
    for (const std::uint32_t seed : {0u, 1u, 2u, 77u, 4096u}) {
        const std::vector<std::uint32_t> round = DemoRemotes::FirstRound(seed);
        ASSERT_EQ(round.size(), ids.size() + DemoRemotes::VotingTwice) << seed;
        std::map<std::uint32_t, int> presses;
        for (const std::uint32_t id : round)
            ++presses[id];
        std::size_t twice = 0;
        for (const std::uint32_t id : ids) {
            EXPECT_GE(presses[id], 1) << std::hex << id;
            EXPECT_LE(presses[id], 2) << std::hex << id;
            // The comparison adds 1 for a remote pressed exactly twice and 0 otherwise.
            twice += presses[id] == 2;
        }
        // Looking up presses[id] above adds an entry for an ID that never pressed, so after that
        // loop every ID of the class is in the map. A larger size can then only come from an ID
        // outside the class.
        EXPECT_EQ(presses.size(), ids.size()) << "a remote that is not in the class pressed";
        EXPECT_EQ(twice, DemoRemotes::VotingTwice) << seed;
    }
    EXPECT_NE(DemoRemotes::FirstRound(1), DemoRemotes::FirstRound(2));
}

TEST(DemoRemotes, TheDemoRosterNamesAllButTheLastFew)
{
    std::ostringstream notes;
    const std::optional<Roster> roster = LoadRosterFile(OMBRIVOTE_DEMO_ROSTER, "test", notes);
    ASSERT_TRUE(roster) << notes.str();
    const std::vector<std::uint32_t>& ids = DemoRemotes::RemoteIDs();
    // With the size fixed here and each ID looked up below, the roster has no room for names of
    // other remotes.
    EXPECT_EQ(roster->Size(), ids.size() - DemoRemotes::NotOnTheRoster);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const bool onTheRoster = k < ids.size() - DemoRemotes::NotOnTheRoster;
        // NameOf gives null for an ID without a name. The cast to a signed number keeps the 32
        // bits, so an ID from 80000000 hex up is looked up as a negative number.
        EXPECT_EQ(roster->NameOf(static_cast<std::int32_t>(ids[k])) != nullptr, onTheRoster) << std::hex << ids[k];
    }
}

}  // namespace
}  // namespace ombrivote::votelog
