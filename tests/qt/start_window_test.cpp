// The start window in Qt, offscreen, from the keyboard alone: a new lesson
// through Tab, Space and the buttons' Alt keys; no base, then the demo's
// base; one of today's lessons chosen with the arrow keys. Run() leaves its
// loop once the window is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/ui_rig.h"
#include "ui/lesson/start_window_layout.h"
#include "ui/qt/qt_start_window.h"

namespace ombrivote {
namespace {

using namespace start_window;
using Outcome = StartAttempt::Outcome;
using testing::RunUntil;

struct QtStartRig {
    std::vector<LessonChoice> tried;
    std::vector<Outcome> answers;
    QtStartWindow window;

    explicit QtStartRig(std::vector<TodaysLesson> today = {})
        : window({.lastRoster = "/r/7b.csv", .today = std::move(today), .start = [this](const LessonChoice& choice) {
                      tried.push_back(choice);
                      const Outcome outcome = answers.empty() ? Outcome::Started : answers.front();
                      if (!answers.empty())
                          answers.erase(answers.begin());
                      return StartAttempt{outcome, {"No Ombrivote receiver (base) found", "Connect it."}};
                  }})
    {
    }

    template <typename T>
    T* Child(std::string_view name) const
    {
        return window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focus() ? Focus() : &window, key, modifiers);
    }
    // An Alt key: its button is clicked as a click is drawn (Qt's
    // animateClick), a moment later; `tries` starts have been tried then.
    void AltKey(Qt::Key key, std::size_t tries)
    {
        Key(key, Qt::AltModifier);
        ASSERT_TRUE(RunUntil([&] { return tried.size() >= tries; }, 5000))
            << "Alt+" << QKeySequence(key).toString().toStdString() << " started nothing";
    }
    // Shown and focused, as a user finds it.
    void Show()
    {
        window.Behaviour().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // The Alt keys work in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window did not become active";
        ASSERT_TRUE(RunUntil([this] { return Focus() != nullptr; }, 5000)) << "no control took the focus";
    }
};

TEST(QtStartWindow, ANewLessonFromTheKeyboardAlone)
{
    QtStartRig r;
    ASSERT_NO_FATAL_FAILURE(r.Show());
    ASSERT_EQ(r.Focus(), r.Child<QLineEdit>(txtClass));
    EXPECT_EQ(r.Child<QLineEdit>(txtRoster)->text().toStdString(), "/r/7b.csv");
    EXPECT_EQ(r.Child<QListWidget>(lstToday)->accessibleName(), "Lessons of today");
    QTest::keyClicks(r.Focus(), "7b Physics");
    r.Key(Qt::Key_Tab);
    ASSERT_EQ(r.Focus(), r.Child<QLineEdit>(txtRoster));
    r.Key(Qt::Key_Tab);
    ASSERT_EQ(r.Focus(), r.Child<QPushButton>(btnBrowse));
    r.Key(Qt::Key_Tab);
    ASSERT_EQ(r.Focus(), r.Child<QCheckBox>(chkAnonymous));
    r.Key(Qt::Key_Space);
    EXPECT_TRUE(r.Child<QCheckBox>(chkAnonymous)->isChecked());
    EXPECT_TRUE(r.tried.empty());
    ASSERT_NO_FATAL_FAILURE(r.AltKey(Qt::Key_S, 1));

    EXPECT_EQ(r.tried[0], (LessonChoice{.className = "7b Physics", .rosterFile = "/r/7b.csv", .anonymous = true}));
    EXPECT_TRUE(r.window.Behaviour().Finished());
    EXPECT_FALSE(r.window.isVisible());
}

TEST(QtStartWindow, NoBaseThenTheDemoBaseAndRunReturnsWithIt)
{
    QtStartRig r;
    r.answers = {Outcome::NoBase};
    bool limitReached = false;
    QTimer::singleShot(0, &r.window, [&] {
        r.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window)) << "the window did not become active";
        ASSERT_NO_FATAL_FAILURE(r.AltKey(Qt::Key_S, 1));
        EXPECT_TRUE(r.Child<QPushButton>(btnRetry)->isVisible());
        EXPECT_TRUE(r.Child<QPushButton>(btnDemo)->isVisible());
        EXPECT_EQ(r.Child<QLabel>(lblNoBase)->text().toStdString(), "No Ombrivote receiver (base) found. Connect it.");
        ASSERT_NO_FATAL_FAILURE(r.AltKey(Qt::Key_D, 2));
    });
    // A Run that never returns fails here, not by the test's time limit.
    QTimer::singleShot(10000, &r.window, [&] {
        limitReached = true;
        r.window.close();
    });
    const std::optional<LessonChoice>& started = r.window.Run([] { return false; });
    ASSERT_FALSE(limitReached) << "the start window's loop went on after the demo base was chosen";
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->demo);
    EXPECT_EQ(r.tried.size(), 2u);
}

TEST(QtStartWindow, ALessonOfTodayChosenWithTheArrowKeys)
{
    QtStartRig r({{"/l/a.lesson", "7b", 0, "10:15", 1}, {"/l/b.lesson", "8a", 0, "09:00", 3}});
    ASSERT_NO_FATAL_FAILURE(r.Show());
    auto* list = r.Child<QListWidget>(lstToday);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text().toStdString(), "09:00  8a, 3 questions");
    // Tab round to the list: class, roster, Browse, anonymous, Start, list.
    for (int i = 0; i < 5; ++i)
        r.Key(Qt::Key_Tab);
    ASSERT_EQ(r.Focus(), list);
    r.Key(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    ASSERT_NO_FATAL_FAILURE(r.AltKey(Qt::Key_G, 1));
    EXPECT_EQ(r.tried[0], LessonChoice{.lessonFile = "/l/b.lesson"});
}

TEST(QtStartWindow, AStopRequestClosesItWithoutALesson)
{
    QtStartRig r;
    int asked = 0;
    // Asked again and again while it runs; the third time, stop (SIGTERM).
    const std::optional<LessonChoice>& started = r.window.Run([&] { return ++asked == 3 || asked > 100; });
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(started);
    EXPECT_FALSE(r.window.isVisible());
    EXPECT_TRUE(r.tried.empty());
}

TEST(QtStartWindow, EscapeCancelsInTheClassNamesBoxAndOutsideTheTextBoxes)
{
    for (const bool inTheBox : {true, false}) {
        SCOPED_TRACE(inTheBox ? "in the class name's box" : "on Browse");
        QtStartRig r;
        ASSERT_NO_FATAL_FAILURE(r.Show());
        ASSERT_NE(qobject_cast<QLineEdit*>(r.Focus()), nullptr);
        if (!inTheBox) {
            r.Key(Qt::Key_Tab);
            r.Key(Qt::Key_Tab);
            ASSERT_EQ(r.Focus(), r.Child<QPushButton>(btnBrowse));
        }
        r.Key(Qt::Key_Escape);
        EXPECT_TRUE(r.window.Behaviour().Finished());
        EXPECT_FALSE(r.window.Behaviour().Started());
        EXPECT_FALSE(r.window.isVisible());
        EXPECT_TRUE(r.tried.empty());
    }
}

}  // namespace
}  // namespace ombrivote
