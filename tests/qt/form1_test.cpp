/*
 * Exercises Form1 against a simulated base and checks what loading, clicks, window-system closes
 * and directly called handlers put on the wire and on the screen. The fixture builds both windows
 * on one rig and one end handler, and tests compare the recorded output frames, so a test that
 * cares only for later traffic first clears the reports. Handlers are reached in two ways: by
 * mouse and key events, which the disabled window swallows, and by direct calls, which run
 * regardless. Tests that load the form let it find the base itself; tests that skip loading and
 * need the link call OpenBase first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/command_frames.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/sim_rig.h"
#include "tests/support/ui_rig.h"
#include "tests/support/window_system_close.h"
#include "ui/qt/form1.h"
#include "ui/qt/form2.h"
#include "ui/qt/ui_fonts.h"

namespace ombrivote {
namespace {

using testing::BaseSnapshotEnd;
using testing::Command;
using testing::Concat;
using testing::Frame;
using testing::FrameBytes;
using testing::LcdLine;
using testing::MessageBoxWatcher;
using testing::ResetVotingFrame;
using testing::SimRig;
using testing::StartPollingFrames;
using testing::WindowSystemClose;

// Searches all descendants, so controls inside Frame1 are found as well. A missing control is
// recorded as a failure but null is still returned, and a caller that goes on to use the pointer
// must check it first.
template <typename Control>
Control* Find(QWidget& window, const char* name)
{
    auto* control = window.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A rig whose bus may carry the base, with the link not yet open, and the
// two windows on top of it, made as the program makes them (the ID window
// first, hidden and unloaded); the windows are closed and gone at the end of
// each test.
class Form1Test : public ::testing::Test {
protected:
    // The base object exists either way and only its place on the bus is optional, so a test
    // without a base can still check that nothing was sent to it.
    explicit Form1Test(bool withBase = true) : rig(false)
    {
        if (withBase)
            rig.bus.AddBase(rig.base);
    }

    // ASSERT_TRUE leaves only this helper when it fails: the failure is recorded, but the calling
    // test carries on.
    void OpenBase() { ASSERT_TRUE(rig.api.FindBase()); }

    std::vector<Frame> Frames() const { return rig.Frames(FrameBytes); }

    std::vector<Frame> FramesWithCode(std::uint8_t code) const { return testing::WithCode(Frames(), code); }

    // Members are built in this order and destroyed in reverse. form1 is constructed from form2,
    // and both from rig and end, so moving a window further up would hand it objects that do not
    // exist yet.
    SimRig rig;
    BaseSnapshotEnd end{rig.base};
    Form2 form2{rig.api, rig.comms, rig.time, end};
    Form1 form1{rig.api, rig.comms, end, form2};
};

class Form1NoBaseTest : public Form1Test {
protected:
    Form1NoBaseTest() : Form1Test(false) {}
};

// ---- start-up ----

TEST_F(Form1Test, StartUpSendsTheIdWindowsStartThenItsOwnStartPolling)
{
    form1.LoadAndShow();

    // The ID window's share comes first: one reset, the start-polling frames, then the two LCD
    // lines. Form1's own start-polling frames must follow all of it, so the comparison below
    // checks order as well as content.
    const std::vector<Frame> idWindowLoad = Concat({
        {ResetVotingFrame},
        StartPollingFrames,
        {LcdLine(0x13, "Vote w/ Clicker"), LcdLine(0x14, "to show ID")},
    });
    EXPECT_EQ(Frames(), Concat({idWindowLoad, StartPollingFrames}));
    EXPECT_TRUE(rig.base.Polling());
    EXPECT_FALSE(end.Ended());

    EXPECT_TRUE(form2.isVisible());
    EXPECT_TRUE(form1.isVisible());
    EXPECT_FALSE(form1.isEnabled());
}

TEST_F(Form1Test, ASecondLoadKeepsTheOneIdWindowAndOnlyStartsPollingAgain)
{
    // The first load is only preparation; its frames are cleared so that the second load is
    // measured alone.
    form1.Form_Load();
    rig.base.ClearOutputReports();

    form1.Form_Load();

    EXPECT_EQ(Frames(), StartPollingFrames);
    // The fixture's form2 already counts as one top-level widget of that name, so a load that made
    // another would bring the sum to 2.
    int idWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        idWindows += window->objectName() == QLatin1String("Form2");
    EXPECT_EQ(idWindows, 1);
}

TEST_F(Form1NoBaseTest, WithoutABaseOnlyTheMessageBoxIsShownThenTheProgramEnds)
{
    // The box appears inside LoadAndShow, so the watcher has to be in place before the call.
    MessageBoxWatcher boxes;
    form1.LoadAndShow();

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("No Ombrivote receiver (base) found"));
    EXPECT_EQ(end.Ends(), 1);
    EXPECT_TRUE(rig.base.OutputReports().empty());
    EXPECT_FALSE(form1.isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

// ---- the window as designed ----

TEST_F(Form1Test, ControlsSitAtTheirDesignPlacesWithTheirTexts)
{
    EXPECT_EQ(form1.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form1.size(), QSize(598, 413));  // 8970 x 6195 twips
    EXPECT_FALSE(form1.isEnabled());

    struct Control {
        const char* name;
        const char* parent;
        QString text;
        QRect twips;
    };
    const Control controls[] = {
        {"Command1", "Form1", "Find Base", {390, 390, 1335, 510}},
        {"Label1", "Form1", "Label1", {1860, 525, 1485, 345}},
        {"cmdStart", "Form1", "Start Polling", {435, 1380, 1275, 480}},
        {"cmdStop", "Form1", "Stop Polling", {405, 2355, 1260, 450}},
        {"cmdLCD1", "Form1", "Write LCD 1", {4515, 660, 1635, 435}},
        {"txtLCD1", "Form1", "Text1", {6360, 660, 1950, 390}},
        {"cmdGetVotes", "Form1", "GetVotes", {420, 3285, 1260, 435}},
        {"lblID", "Form1", "ID", {1935, 3345, 1050, 345}},
        {"lblVote", "Form1", "?", {3015, 3330, 480, 375}},
        {"Frame1", "Form1", "Frame1", {450, 4215, 3975, 1110}},
        {"cmdSetFreq", "Frame1", "Set Freq", {210, 360, 975, 480}},
        {"txtfreq1", "Frame1", "0", {1545, 450, 555, 375}},
        {"txtfreq2", "Frame1", "0", {2460, 450, 705, 360}},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Find<QWidget>(form1, c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(c.parent));
        const QRect& t = c.twips;
        // Every value in the table is a multiple of 15, so the division loses nothing: Command1's
        // {390, 390, 1335, 510} becomes {26, 26, 89, 34}. Positions are relative to the parent,
        // which puts cmdSetFreq at (14, 24) inside Frame1 rather than inside the window.
        EXPECT_EQ(widget->geometry(), QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15));
        // QWidget has no common text accessor, so the text is read by type. A control of another
        // type would leave it empty and fail, as no expected text is empty.
        QString text;
        if (auto* button = qobject_cast<QPushButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            text = frame->title();
        EXPECT_EQ(text, c.text);
    }

    EXPECT_EQ(Find<QLineEdit>(form1, "txtLCD1")->maxLength(), 16);
    auto* lblVote = Find<QLabel>(form1, "lblVote");
    EXPECT_EQ(lblVote->alignment(), Qt::AlignCenter);
    EXPECT_EQ(lblVote->font(), MsSansSerifFont(18));
}

TEST_F(Form1Test, TabOrderFollowsTheDesign)
{
    const QStringList designed = {"Command1",    "cmdStart",   "cmdStop",  "cmdLCD1", "txtLCD1",
                                  "cmdGetVotes", "cmdSetFreq", "txtfreq1", "txtfreq2"};
    QStringList chain;
    QWidget* widget = Find<QWidget>(form1, "Command1");
    // The focus chain is a ring, so the walk ends on coming back to Command1. The size limit stops
    // it after ten names if the ring never leads back there.
    do {
        // The chain also links widgets that Tab does not stop at, such as labels; these are passed
        // over.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Find<QWidget>(form1, "Command1") && chain.size() <= designed.size());
    EXPECT_EQ(chain, designed);
}

// ---- disabled: drawn as enabled, a click reaches no handler ----

// As Windows draws a disabled top-level window: every control looks as it
// does on the enabled window, not greyed.
TEST_F(Form1Test, DisabledWindowIsDrawnAsTheEnabledOne)
{
    form1.show();
    ASSERT_FALSE(form1.isEnabled());
    const QImage disabled = form1.grab().toImage();
    form1.setEnabled(true);
    const QImage enabled = form1.grab().toImage();
    // Two null images compare equal, so without this check a failed grab could pass as identical
    // drawing.
    ASSERT_FALSE(disabled.isNull());
    EXPECT_TRUE(disabled == enabled) << "the disabled window is drawn differently";
}

TEST_F(Form1Test, ClicksTypingAndClosingReachNothingWhileTheWindowIsDisabled)
{
    OpenBase();
    form1.show();
    auto* txtLCD1 = Find<QLineEdit>(form1, "txtLCD1");
    auto* label1 = Find<QLabel>(form1, "Label1");
    auto* lblID = Find<QLabel>(form1, "lblID");
    auto* lblVote = Find<QLabel>(form1, "lblVote");
    // A click counts as having reached a handler if it adds an output report or changes one of
    // these texts. The values are copied, so a tuple taken before the click can be compared with
    // one taken after it.
    const auto state = [&] {
        return std::tuple(rig.base.OutputReports().size(), label1->text(), lblID->text(), lblVote->text(),
                          txtLCD1->text());
    };

    // The same clicks on the enabled window do reach the handlers, so the
    // disabled window is what stops them.
    for (const bool enabled : {false, true}) {
        // The disabled round has to come first, because the enabled round ends by closing the
        // window.
        form1.setEnabled(enabled);
        for (const char* name : {"Command1", "cmdStart", "cmdStop", "cmdGetVotes", "cmdSetFreq", "cmdLCD1"}) {
            SCOPED_TRACE(std::string(name) + (enabled ? " enabled" : " disabled"));
            const auto before = state();
            QTest::mouseClick(Find<QPushButton>(form1, name), Qt::LeftButton);
            EXPECT_EQ(state() != before, enabled);
        }
        SCOPED_TRACE(enabled ? "typing and closing, enabled" : "typing and closing, disabled");
        const auto before = state();
        QTest::keyClicks(txtLCD1, "x");
        EXPECT_EQ(state() != before, enabled);
        // While disabled, the close must be refused and the window stay up; once enabled, it must
        // be accepted and the window go.
        EXPECT_EQ(WindowSystemClose(form1), enabled);
        EXPECT_EQ(form1.isVisible(), !enabled);
    }
}

// The program's own unload closes the window although it is disabled: the
// ID window's Terminate handler unloads every loaded window, Form1 among
// them.
TEST_F(Form1Test, TheIdWindowsTerminateUnloadsTheDisabledWindow)
{
    form1.LoadAndShow();
    ASSERT_TRUE(form1.isVisible());
    ASSERT_FALSE(form1.isEnabled());
    // Loading has already written a 0x13 line, the idle prompt, which would spoil the count of one
    // below.
    rig.base.ClearOutputReports();

    form2.Release();

    EXPECT_FALSE(form1.isVisible()) << "Form1 refused the program's unload";
    EXPECT_FALSE(form2.isVisible());
    EXPECT_FALSE(end.Ended()) << "the release does not end the program";
    const std::vector<Frame> lcd = FramesWithCode(0x13);
    ASSERT_EQ(lcd.size(), 1u);
    EXPECT_EQ(lcd[0], LcdLine(0x13, "Ombrivote System"));
    EXPECT_EQ(Frames().back(), ResetVotingFrame);
}

// ---- the handlers, called directly ----

TEST_F(Form1Test, WriteLcd1SendsTheBoxTextCutTo16Characters)
{
    OpenBase();
    auto* txtLCD1 = Find<QLineEdit>(form1, "txtLCD1");
    struct Case {
        QString text;
        std::string line;  // as it reaches the base, Windows-1252
    };
    // The third text reaches the base as five bytes, one per character; its literal is split
    // because the e would otherwise be read as part of the hex escape. The last has 20 characters
    // and loses four. An empty box still sends a line.
    const Case cases[] = {
        {"Text1", "Text1"},
        {"", ""},
        {QString::fromUtf8("Grüße"),
         "Gr\xFC\xDF"
         "e"},
        {"Twenty characters!!!", "Twenty character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        rig.base.ClearOutputReports();
        txtLCD1->setText(c.text);
        form1.cmdLCD1_Click();
        EXPECT_EQ(Frames(), std::vector<Frame>{LcdLine(0x13, c.line)});
    }
}

// The message box of the test panel through Qt: the program's title, no
// icon, OK alone. (What the handler sends and shows is tested on the fake
// window.)
TEST_F(Form1Test, SetFreqMessageBoxCarriesTheProgramsTitle)
{
    OpenBase();
    // 4 is the first value above the allowed range of 0 to 3.
    Find<QLineEdit>(form1, "txtfreq1")->setText("4");
    MessageBoxWatcher boxes;
    form1.cmdSetFreq_Click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Error frequency must be integer between 0(=A) and 3(=D) "));
    EXPECT_EQ(boxes.Shown()[0].title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(boxes.Shown()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.Shown()[0].buttons, QMessageBox::Ok);
}

}  // namespace
}  // namespace ombrivote
