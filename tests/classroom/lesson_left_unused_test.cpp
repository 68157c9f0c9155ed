// A lesson run in the window and left as it was made holds nothing to go on
// with; anything the teacher did in it keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "classroom/lesson_run.h"
#include "lesson/lesson_model.h"

namespace ombrivote::classroom {
namespace {

TEST(LessonLeftUnused, OnlyALessonWithoutQuestionsAndWithItsRosterAsItWas)
{
    const std::vector<lesson::Pupil> roster = {{"12ABCD74", 0x12ABCD, "Ann", "S1", ""}, {"", 0, "Bob", "S2", ""}};
    lesson::Lesson made;
    made.className = "7b";
    made.roster = roster;
    const struct {
        const char* what;
        void (*change)(lesson::Lesson&);
        bool unused;
    } cases[] = {
        {"opened and closed", [](lesson::Lesson&) {}, true},
        {"a question titled, never opened", [](lesson::Lesson& l) { l.questions.push_back(lesson::Question{}); },
         false},
        {"a remote registered to a pupil",
         [](lesson::Lesson& l) {
             l.roster[1].idCode = "0A1B2C3D";
             l.roster[1].remoteID = 0x0A1B2C;
         },
         false},
        {"a new remote named",
         [](lesson::Lesson& l) {
             l.roster.push_back({"01020300", 0x010203, "Cleo", "", ""});
         },
         false},
        {"a pupil's name changed", [](lesson::Lesson& l) { l.roster[0].name = "Anne"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lesson::Lesson ended = made;
        c.change(ended);
        EXPECT_EQ(LeftUnused(ended, roster), c.unused);
    }
}

}  // namespace
}  // namespace ombrivote::classroom
