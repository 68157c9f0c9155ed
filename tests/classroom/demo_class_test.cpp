// The demo's class: a roster that the grade exports take whole, a few
// remotes that it leaves out, and
// presses in registration mode as well as while a question is open.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "classroom/demo_class.h"
#include "classroom/lesson_exports.h"
#include "program/remote_id_code.h"
#include "protocol/command_frame.h"
#include "sim/simulated_base.h"

namespace ombrivote::classroom {
namespace {

TEST(DemoClass, AllButTheFewNotOnTheRosterHaveAStudentIdAndAnEmailAddress)
{
    const std::vector<lesson::Pupil> roster = DemoClass::Roster();
    ASSERT_EQ(roster.size(), DemoClass::Remotes - DemoClass::NotOnTheRoster);
    ASSERT_EQ(DemoClass::RemoteIDs().size(), DemoClass::Remotes);
    std::set<std::string> codes, ids, emails;
    for (const lesson::Pupil& pupil : roster) {
        SCOPED_TRACE(pupil.name);
        EXPECT_FALSE(pupil.name.empty());
        EXPECT_TRUE(codes.insert(pupil.idCode).second) << "an ID code twice";
        EXPECT_TRUE(ids.insert(pupil.studentID).second) << "a student ID twice";
        EXPECT_TRUE(emails.insert(pupil.email).second) << "an e-mail address twice";
        EXPECT_NE(pupil.email.find('@'), std::string::npos);
    }

    // The Moodle export leaves nobody out, so that it can be rehearsed.
    lesson::Lesson lesson;
    lesson.className = "Demo class";
    lesson.roster = roster;
    lesson::Question question;
    question.key = *lesson::AnswerKey::Parse("B");
    question.rounds.push_back({1, 1000, 2000, {{1500, roster[0].remoteID, roster[0].idCode, 2}}});
    lesson.questions.push_back(question);
    const MoodleExport moodle = MoodleCsv(lesson);
    EXPECT_EQ(moodle.leftOut, 0);
    EXPECT_NE(moodle.csv.find(roster[0].studentID + "," + roster[0].email + ",1"), std::string::npos) << moodle.csv;
    EXPECT_EQ(RemotesNotOnRoster(lesson), 0);

    // The class's last remotes vote as remotes not on the roster.
    const auto last = static_cast<std::int32_t>(DemoClass::RemoteIDs().back());
    lesson.questions[0].rounds[0].votes.push_back({1600, last, IdCodeText(last), 1});
    EXPECT_EQ(RemotesNotOnRoster(lesson), 1);
}

TEST(DemoClass, PressesInRegistrationModeWithNoQuestionOpen)
{
    sim::SimulatedBase base;
    // The base polls, as between questions of a lesson.
    sim::Report start(sim::SimulatedBase::OutputReportByteLength, 0);
    start[1] = Frame::FromComputer;
    start[2] = 0x11;  // start polling
    base.ReceiveOutputReport(start.data(), start.size());
    ASSERT_TRUE(base.Polling());
    DemoClass pupils(base, 7);
    pupils.Registering(true);
    // A pupil comes every 0.4 to 1.2 s.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (base.PendingVotes() < 3 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(base.PendingVotes(), 3u) << "the pupils of the demo did not come to register";
}

}  // namespace
}  // namespace ombrivote::classroom
