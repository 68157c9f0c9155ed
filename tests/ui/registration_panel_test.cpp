// Registration mode of the teacher's window on the fake window, with the
// lesson engine on the simulated base and a real lesson file: remotes take
// the next name without a remote or a typed one, a remote pressing twice,
// the roster used up, an anonymous lesson, a question open, the one click
// beside the remotes not on the roster, and a roster file that cannot be
// written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/fake_window.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/registration_controls.h"

namespace ombrivote {
namespace {

using namespace lesson_window;
using namespace registration;
using lesson::Lesson;
using lesson::LessonEngine;

constexpr std::string_view Prompt = "Press any button on your remote";

// Ann with her remote, Cy and Dee without one yet.
Lesson WaitingLesson(bool anonymous = false)
{
    Lesson lesson = lesson::ClassLesson(anonymous);
    lesson.roster = {{"12ABCD74", static_cast<std::int32_t>(lesson::Ann), "Ann", "S1", ""},
                     {"", 0, "Cy", "S3", ""},
                     {"", 0, "Dee", "", ""}};
    return lesson;
}

Lesson NoRoster()
{
    Lesson lesson = lesson::ClassLesson();
    lesson.roster.clear();
    return lesson;
}

// The window on a lesson of the simulated base; the roster file is a list
// of what each save was given, and fails while `saveFails` is set.
struct RegistrationRig {
    lesson::SimLesson lesson;
    testing::FakeWindow view{LessonWindowLayout()};
    testing::FakeDesktop desktop;
    std::unique_ptr<LessonWindowBehaviour> window;
    std::vector<std::vector<roster::RosterRegistration>> saves;
    std::string saveFails;

    explicit RegistrationRig(Lesson started = WaitingLesson(), bool rosterFile = true)
        : lesson(std::move(started), [this](const lesson::EngineEvent& event) { window->OnEngineEvent(event); })
    {
        window = std::make_unique<LessonWindowBehaviour>(*lesson.engine, view, desktop, lesson.Clock());
        view.Bind(*window);
        if (rosterFile)
            window->Registration().SetRosterFile(
                [this](std::span<const roster::RosterRegistration> registrations) {
                    saves.emplace_back(registrations.begin(), registrations.end());
                    return saveFails;
                },
                "7b.csv");
        EXPECT_TRUE(window->Start());
    }

    // A remote's button, then the polls that bring it in.
    void Press(std::uint32_t remote, char answer = 'a')
    {
        EXPECT_TRUE(lesson.rig.base.Press(remote, answer));
        for (int i = 0; i < 2; ++i) {
            lesson.rig.time.RunFor(LessonEngine::PollIntervalMs);
            ASSERT_TRUE(view.Fire(tmrPoll));
        }
    }
    std::string Note() const { return view.Text(lblRegNote); }
};

constexpr std::uint32_t Eve = 0x0000F0;  // 0000F0F0
constexpr std::uint32_t Fay = 0x00ABCD;  // 00ABCD66

TEST(RegistrationMode, RemotesTakeTheNextNameOrATypedOneAndPressingAgainShowsTheName)
{
    RegistrationRig r;
    EXPECT_FALSE(r.view.Visible(lblRegPrompt));
    ASSERT_TRUE(r.view.PressLetter('G'));
    EXPECT_TRUE(r.view.Visible(lblRegPrompt));
    EXPECT_EQ(r.view.Text(lblRegPrompt), Prompt);
    EXPECT_TRUE(r.view.Visible(txtRegName));
    EXPECT_EQ(r.view.Text(btnRegister), "Back to the lesson (G)");
    EXPECT_EQ(r.Note(), "Without a remote yet (2): Cy, Dee");

    r.Press(lesson::Stray);
    EXPECT_EQ(r.view.Text(lblRegName), "Cy");
    EXPECT_EQ(r.Note(), "01020300 is Cy's remote now.\nWithout a remote yet (1): Dee");
    ASSERT_EQ(r.saves.size(), 1u);
    EXPECT_EQ(r.saves[0][0].idCode, "01020300");
    EXPECT_EQ(r.saves[0][0].studentID, "S3");

    // Pressed again, and Ann's registered remote: the name shown, nothing taken.
    r.Press(lesson::Stray, 'c');
    EXPECT_EQ(r.view.Text(lblRegName), "Cy");
    EXPECT_EQ(r.Note(), "01020300 is Cy's remote already.\nWithout a remote yet (1): Dee");
    r.Press(lesson::Ann);
    EXPECT_EQ(r.view.Text(lblRegName), "Ann");
    EXPECT_EQ(r.saves.size(), 1u);

    // A typed name goes to the next new remote and is then cleared.
    r.view.Type(txtRegName, "Eve");
    r.Press(Eve);
    EXPECT_EQ(r.view.Text(lblRegName), "Eve");
    EXPECT_EQ(r.view.Text(txtRegName), "");
    r.Press(lesson::Bob);
    EXPECT_EQ(r.view.Text(lblRegName), "Dee");
    EXPECT_EQ(r.Note(), "0A1B2C3D is Dee's remote now.\nEvery pupil on the roster has a remote.");
    ASSERT_EQ(r.saves.size(), 3u);
    EXPECT_EQ(r.saves[2].size(), 3u) << "each save holds every registration";

    // The roster used up: the code shown, the remote not named.
    r.Press(Fay);
    EXPECT_EQ(r.view.Text(lblRegName), "00ABCD66");
    EXPECT_EQ(r.Note(),
              "No name is left for 00ABCD66: type one in below and press the remote's button again.\n"
              "Every pupil on the roster has a remote.");

    // The lesson and its file know the pairs; Esc goes back to the lesson.
    const Lesson file = r.lesson.FileLesson();
    ASSERT_EQ(file.roster.size(), 4u);
    EXPECT_EQ(file.roster[1].idCode, "01020300");
    EXPECT_EQ(file.roster[2].idCode, "0A1B2C3D");
    EXPECT_EQ(file.roster[3].name, "Eve");
    EXPECT_EQ(file.betweenQuestions.size(), 6u) << "the presses were committed as votes between questions";
    ASSERT_TRUE(r.view.Press({KeyPress::Named::Escape}));
    EXPECT_FALSE(r.view.Visible(lblRegPrompt));
    EXPECT_EQ(r.view.Text(btnRegister), "Register remotes (G)");
    EXPECT_FALSE(r.view.Press({KeyPress::Named::Escape})) << "Esc is left to the toolkit outside the mode";
    EXPECT_EQ(r.view.Text(lblCount), "0 of 4 answered");
}

TEST(RegistrationMode, IsRefusedWhereItCannotNameAnyone)
{
    const struct {
        const char* what;
        Lesson lesson;
        bool questionOpen;
        const char* status;
    } cases[] = {
        {"anonymous", WaitingLesson(true), false, "An anonymous lesson has no registration: it names no remote."},
        {"no roster", NoRoster(), false,
         "A lesson without a roster has no registration: start the lesson with a roster to register remotes."},
        {"question open", WaitingLesson(), true,
         "Remotes are registered between questions: close the question first (Space)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegistrationRig r(c.lesson);
        if (c.questionOpen) {
            ASSERT_TRUE(r.view.Press({KeyPress::Named::Space}));
            EXPECT_FALSE(r.view.State(btnRegister).enabled);
        }
        ASSERT_TRUE(r.view.PressLetter('G'));
        EXPECT_FALSE(r.view.Visible(lblRegPrompt));
        EXPECT_EQ(r.view.Text(lblStatus), c.status);
        r.Press(lesson::Stray);
        EXPECT_EQ(r.lesson.engine->PupilOf("01020300"), nullptr);
        EXPECT_TRUE(r.saves.empty());
    }
}

TEST(RegistrationMode, OpeningAQuestionLeavesTheModeAndShowsTheLesson)
{
    RegistrationRig r;
    ASSERT_TRUE(r.view.Click(btnRegister));
    EXPECT_TRUE(r.view.Visible(lblRegPrompt));
    ASSERT_TRUE(r.view.Press({KeyPress::Named::Space}));
    EXPECT_FALSE(r.view.Visible(lblRegPrompt));
    EXPECT_EQ(r.view.Text(btnOpen), "Close (Space)");
    r.Press(Eve, 'b');
    EXPECT_EQ(r.lesson.engine->PupilOf("0000F0F0"), nullptr) << "a vote in a question registers nobody";
    ASSERT_TRUE(r.view.Press({KeyPress::Named::Space}));
    EXPECT_TRUE(r.view.Visible(chtAnswers));
    ASSERT_TRUE(r.view.PressLetter('G'));
    EXPECT_FALSE(r.view.Visible(chtAnswers)) << "the prompt stands where the chart was";
    ASSERT_TRUE(r.view.PressLetter('G'));
    EXPECT_TRUE(r.view.Visible(chtAnswers));
}

TEST(RegistrationMode, TheRemotesNotOnTheRosterAreNamedInOneClick)
{
    RegistrationRig r;
    ASSERT_TRUE(r.view.Press({KeyPress::Named::Space}));
    r.Press(lesson::Stray, 'b');
    r.Press(Eve, 'c');
    r.Press(Fay, 'd');
    EXPECT_EQ(r.view.Text(lblUnknown), "Not on the roster: 01020300, 0000F0F0, 00ABCD66");
    EXPECT_EQ(r.view.Text(lblCount), "0 of 3 answered \u00b7 3 not on the roster");
    ASSERT_TRUE(r.view.Visible(btnNameUnknown));
    ASSERT_TRUE(r.view.Click(btnNameUnknown));
    EXPECT_EQ(r.view.Text(lblStatus),
              "Named from the roster: 01020300 Cy, 0000F0F0 Dee. 00ABCD66 is not named: every pupil on the roster "
              "has a remote; register it in registration mode (G) with a name typed in.");
    EXPECT_EQ(r.view.Text(lblUnknown), "Not on the roster: 00ABCD66");
    EXPECT_EQ(r.view.Text(lblCount), "2 of 3 answered \u00b7 1 not on the roster")
        << "their votes cast before count for them";
    EXPECT_EQ(r.view.Text(lblWaiting), "Ann");
    ASSERT_EQ(r.saves.size(), 1u);
    EXPECT_EQ(r.saves[0].size(), 2u);
    EXPECT_EQ(r.lesson.FileLesson().roster[2].idCode, "0000F0F0");

    // Clicked in registration mode, the panel's list follows.
    RegistrationRig shown;
    ASSERT_TRUE(shown.view.Press({KeyPress::Named::Space}));
    shown.Press(lesson::Stray, 'b');
    ASSERT_TRUE(shown.view.Press({KeyPress::Named::Space}));
    ASSERT_TRUE(shown.view.PressLetter('G'));
    EXPECT_EQ(shown.Note(), "Without a remote yet (2): Cy, Dee");
    ASSERT_TRUE(shown.view.Click(btnNameUnknown));
    EXPECT_EQ(shown.Note(), "Without a remote yet (1): Dee");

    // The button's key, U, does the same.
    RegistrationRig keyed;
    ASSERT_TRUE(keyed.view.Press({KeyPress::Named::Space}));
    keyed.Press(lesson::Stray, 'b');
    ASSERT_TRUE(keyed.view.PressLetter('U'));
    EXPECT_TRUE(keyed.view.Text(lblStatus).starts_with("Named from the roster: 01020300 Cy."));
    EXPECT_FALSE(keyed.view.Visible(lblUnknown));
}

TEST(RegistrationMode, ARosterThatCannotBeWrittenIsSaidAndTheLessonKeepsTheNames)
{
    RegistrationRig r;
    r.saveFails = "No space left on device";
    ASSERT_TRUE(r.view.PressLetter('G'));
    r.Press(lesson::Stray);
    EXPECT_EQ(r.view.Text(lblRegName), "Cy");
    EXPECT_EQ(r.Note(),
              "01020300 is Cy's remote now.\nWithout a remote yet (1): Dee\nThe roster '7b.csv' could not be "
              "saved (No space left on device). The names are kept in this lesson; saving is tried again "
              "at the next registration.");
    EXPECT_EQ(r.lesson.FileLesson().roster[1].idCode, "01020300");
    // Written again with every registration once it can be.
    r.saveFails.clear();
    r.Press(Eve);
    EXPECT_EQ(r.Note(), "0000F0F0 is Dee's remote now.\nEvery pupil on the roster has a remote.");
    ASSERT_EQ(r.saves.size(), 2u);
    EXPECT_EQ(r.saves[1].size(), 2u);

    // Saved on leaving once it can be: the old failure is not shown again,
    // and leaving once more writes nothing.
    RegistrationRig later;
    later.saveFails = "No space left on device";
    ASSERT_TRUE(later.view.PressLetter('G'));
    later.Press(lesson::Stray);
    later.saveFails.clear();
    ASSERT_TRUE(later.view.PressLetter('G'));
    ASSERT_EQ(later.saves.size(), 2u);
    EXPECT_EQ(later.view.Text(lblStatus), "");
    ASSERT_TRUE(later.view.PressLetter('G'));
    EXPECT_EQ(later.Note().find("could not be saved"), std::string::npos) << later.Note();
    ASSERT_TRUE(later.view.PressLetter('G'));
    EXPECT_EQ(later.saves.size(), 2u) << "saved again for nothing";

    // A roster that is no file (the demo's class): kept in the lesson only.
    RegistrationRig demo(WaitingLesson(), false);
    ASSERT_TRUE(demo.view.PressLetter('G'));
    demo.Press(lesson::Stray);
    EXPECT_EQ(demo.Note(),
              "01020300 is Cy's remote now.\nWithout a remote yet (1): Dee\nThis lesson's roster is not a "
              "file: the names are kept in this lesson only.");
}

}  // namespace
}  // namespace ombrivote
