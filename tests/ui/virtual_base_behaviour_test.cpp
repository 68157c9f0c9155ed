// The virtual base without a toolkit: what it shows of the base, and what
// its remotes' ID boxes accept.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "protocol/lcd_text.h"
#include "protocol/utf8.h"
#include "tests/support/fake_window.h"
#include "tests/support/sim_rig.h"
#include "ui/virtual_base/virtual_base_behaviour.h"
#include "ui/virtual_base/virtual_base_layout.h"

namespace ombrivote {
namespace {

using testing::FakeWindow;
using testing::SimRig;
namespace names = virtual_base;

// The first byte counts from 0x21 for A, the second from 0x41, so 0x24 and 0x43 read "D / C". Each
// half is judged by itself: in 0x25, 0x41 only the first is shown in hex. Two zero bytes mean that
// nothing is set.
TEST(FrequencyPairText, ShowsLettersAndBytesOutOfRangeInHex)
{
    struct Case {
        std::pair<std::uint8_t, std::uint8_t> pair;
        const char* text;
    };
    const Case cases[] = {
        {{0x00, 0x00}, "not set"},  {{0x21, 0x41}, "A / A"},       {{0x24, 0x43}, "D / C"},
        {{0x25, 0x41}, "0x25 / A"}, {{0x41, 0x21}, "0x41 / 0x21"}, {{0x20, 0x45}, "0x20 / 0x45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyPairText(c.pair), std::string(c.text)) << c.text;
}

TEST(LcdLineText, ReadsTheBytesAsWindows1252)
{
    struct Case {
        std::string bytes;
        std::string text;  // UTF-8
    };
    // The literal with \xDF is split before the "e" because a hex escape takes in every hex digit
    // that follows, and would swallow the letter.
    const Case cases[] = {
        {"Vote w/ Clicker ", "Vote w/ Clicker "},
        {"Gr\xFC\xDF"
         "e",
         "Grüße"},
        {"\x80 \x99 \x9F", "€ ™ Ÿ"},
        {"\x81\x07\x7F", "···"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LcdLineText(c.bytes), c.text) << c.bytes;
}

// Whatever byte the program writes to the LCD, the virtual base shows the
// character the program meant by it, or a middle dot for a control byte.
TEST(LcdLineText, ShowsEveryPrintableByteAsTheCharacterTheProgramWroteItFor)
{
    // Counted in an int, since an unsigned char would wrap round to 0 and never reach 256.
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string shown = LcdLineText(byte);
        // Besides the ASCII control codes, these are the five bytes that Windows-1252 leaves
        // without a character.
        const bool control = value < 0x20 || value == 0x7F || value == 0x81 || value == 0x8D || value == 0x8F
                             || value == 0x90 || value == 0x9D;
        if (control) {
            EXPECT_EQ(shown, "·") << value;
        } else {
            // Goes there and back: 0x80 is shown as the euro sign, which must encode to 0x80
            // again. Two bytes shown as the same character could not both pass.
            EXPECT_EQ(EncodeLcdLine(shown)[0], value) << value << " shown as " << shown;
            EXPECT_TRUE(IsValidUtf8(shown)) << value;
        }
    }
}

TEST(RemoteIDBoxText, KeepsSixHexDigitsInUpperCase)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Other characters are dropped before the text is cut to six. "12 34-g5" gives 12345; cutting
    // first would leave "12 34-" and lose the 5.
    const Case cases[] = {
        {"12abcd", "12ABCD"}, {"", ""}, {"0a1B2c3", "0A1B2C"}, {"12 34-g5", "12345"}, {"xyz", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteIDBoxText(c.typed), c.kept) << c.typed;
}

class VirtualBaseTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so both sides of the binding exist.
    VirtualBaseTest() { window.Bind(virtualBase); }

    // A remote's buttons are expected to be switched together. A mixture is reported as a failure
    // but does not stop the test, and then counts as not enabled.
    bool AnswersEnabled(int remote) const
    {
        bool all = true, none = true;
        for (int answer = 0; answer < names::AnswerCount; ++answer) {
            const bool enabled = window.State(names::AnswerButton(remote, answer)).enabled;
            all = all && enabled;
            none = none && !enabled;
        }
        EXPECT_TRUE(all || none) << "remote " << remote << ": some buttons on, some off";
        return all;
    }

    SimRig rig;
    int demoEnds = 0;
    FakeWindow window{VirtualBaseLayout()};
    // Declared last because it is given the base and the window, and its callback counts in
    // demoEnds. All three must be there before it and go after it.
    VirtualBaseBehaviour virtualBase{rig.base, window, [this] { ++demoEnds; }};
};

TEST_F(VirtualBaseTest, StartsWithFourWholeIDsAndTheRefreshTimerOn)
{
    for (int remote = 0; remote < names::RemoteCount; ++remote) {
        EXPECT_TRUE(AnswersEnabled(remote));
        EXPECT_TRUE(virtualBase.RemoteID(remote).has_value());
    }
    EXPECT_EQ(window.Text(names::RemoteIDBox(0)), "12ABCD");
    EXPECT_EQ(window.Text(names::RemoteIDBox(1)), "0A1B2C");
    EXPECT_TRUE(window.TimerOn(names::tmrRefresh));
}

// What a remote's box holds decides whether its buttons can vote: an empty
// or incomplete ID, or 000000 (no remote), reaches nothing.
TEST_F(VirtualBaseTest, AnEmptyIncompleteOrZeroIDDisablesItsButtons)
{
    rig.api.StartPolling();
    struct Case {
        const char* typed;
        const char* shown;
        bool votes;
    };
    // The text is put in order first and then judged: "abcdef12" is cut to the whole ID ABCDEF and
    // votes, while "g1h2" keeps two digits and does not. The box shows the corrected text in
    // either case.
    const Case cases[] = {
        {"", "", false},
        {"12ab", "12AB", false},
        {"000000", "000000", false},
        {"00ff01", "00FF01", true},
        {"abcdef12", "ABCDEF", true},
        {"g1h2", "12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window.Type(names::RemoteIDBox(2), c.typed);
        EXPECT_EQ(window.Text(names::RemoteIDBox(2)), c.shown);
        EXPECT_EQ(AnswersEnabled(2), c.votes);
        EXPECT_TRUE(AnswersEnabled(1)) << "another remote's buttons changed";
        // Emptied for each case, because a vote leaves "sent B" behind. The last case sends
        // nothing and would otherwise find the text of the one before.
        window.SetText(names::LastPressLabel(2), "");
        // Votes from earlier cases may still be waiting, so the press is measured by the
        // difference it makes.
        const std::size_t before = rig.base.PendingVotes();
        // Answers count from 0, so 1 is button B. A disabled button refuses the click, and then
        // neither the votes nor the label may change.
        EXPECT_EQ(window.Click(names::AnswerButton(2, 1)), c.votes);
        EXPECT_EQ(rig.base.PendingVotes(), before + (c.votes ? 1 : 0));
        EXPECT_EQ(window.Text(names::LastPressLabel(2)), c.votes ? "sent B" : "");
    }
}

TEST_F(VirtualBaseTest, ClosedByTheUserItEndsTheDemoClosedByTheProgramItOnlyCloses)
{
    // The program's close goes first, while the count is still 0. Only the second close, coming
    // from the window system, may call back.
    EXPECT_TRUE(window.Close(CloseOrigin::Program));
    EXPECT_EQ(demoEnds, 0);
    EXPECT_TRUE(window.Close(CloseOrigin::WindowSystem));
    EXPECT_EQ(demoEnds, 1);
}

TEST_F(VirtualBaseTest, TheHintSaysWhatAnIDBoxAccepts)
{
    const std::string hint = window.Text("lblHint");
    EXPECT_NE(hint.find("six hex digits"), std::string::npos) << hint;
    EXPECT_NE(hint.find("000001 to FFFFFF"), std::string::npos) << hint;
    // The layout's own limit has to agree with the six digits that the box text is cut to.
    EXPECT_EQ(VirtualBaseLayout().Control(names::RemoteIDBox(0))->maxLength, 6);
}

}  // namespace
}  // namespace ombrivote
