// The teacher's window in Qt, offscreen, on the simulated base: one
// question run from the keyboard alone, the keys going to the window from
// its focused button but not from the title being typed, the chart drawn
// with the counts, and the window following its size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/sim_rig.h"
#include "tests/support/ui_rig.h"
#include "tests/support/window_places.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/registration_controls.h"
#include "ui/qt/qt_answer_chart.h"
#include "ui/qt/qt_lesson_window.h"

namespace ombrivote {
namespace {

namespace fs = std::filesystem;
using namespace lesson_window;
using testing::RunUntil;

struct QtLessonRig {
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { window->Behaviour().OnEngineEvent(event); }};
    testing::SimRig& rig = lesson.rig;
    const fs::path& file = lesson.file;
    std::unique_ptr<QtLessonWindow> window = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());

    template <typename T>
    T* Child(std::string_view name) const
    {
        return window->findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    std::string Text(std::string_view label) const { return Child<QLabel>(label)->text().toStdString(); }

    // Started and shown, active, with the keyboard's focus in it.
    void StartFocused()
    {
        ASSERT_TRUE(window->Behaviour().Start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(RunUntil([] { return QApplication::focusWidget() != nullptr; }, 5000));
    }

    // A key pressed where the keyboard's focus is.
    void Key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key);
    }
};

TEST(QtLessonWindow, OneQuestionFromTheKeyboardAlone)
{
    QtLessonRig r;
    // The keys reach the window from its first control in the tab chain.
    ASSERT_NO_FATAL_FAILURE(r.StartFocused());
    ASSERT_EQ(QApplication::focusWidget(), r.Child<QPushButton>(btnOpen));
    auto* chartView = r.Child<QtAnswerChart>(chtAnswers);
    ASSERT_NE(chartView, nullptr);
    EXPECT_EQ(chartView->accessibleName(), "Answers per letter");

    r.Key(Qt::Key_Space);
    EXPECT_EQ(r.Child<QPushButton>(btnOpen)->text().toStdString(), "Close (Space)");
    EXPECT_FALSE(chartView->isVisible());
    ASSERT_TRUE(r.rig.base.Press(lesson::Ann, 'c'));
    ASSERT_TRUE(r.rig.base.Press(lesson::Bob, 'a'));
    // The poll timer brings them in.
    ASSERT_TRUE(RunUntil([&] { return r.Text(lblCount) == "2 of 2 answered"; }, 10000)) << r.Text(lblCount);
    EXPECT_FALSE(chartView->isVisible());

    r.Key(Qt::Key_S);
    EXPECT_TRUE(chartView->isVisible());
    EXPECT_EQ(chartView->Counts().votes, (std::array<int, 6>{1, 0, 1, 0, 0, 0}));

    // Typed into the title, letters are the title's, not keys. Shift+Tab
    // goes back round the chain to it, the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), r.Child<QLineEdit>(txtTitle));
    QTest::keyClicks(r.Child<QLineEdit>(txtTitle), "Bees");
    EXPECT_TRUE(chartView->isVisible());
    EXPECT_EQ(r.Child<QPushButton>(btnOpen)->text().toStdString(), "Close (Space)");

    // Tab goes round to the first button again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), r.Child<QPushButton>(btnOpen));
    r.Key(Qt::Key_Space);
    EXPECT_EQ(r.Child<QPushButton>(btnOpen)->text().toStdString(), "Open question 2 (Space)");
    r.Key(Qt::Key_C);
    EXPECT_EQ(chartView->Counts().correct, 0b100);
    EXPECT_EQ(r.Child<QPushButton>(KeyButton('C'))->text().toStdString(), "C \u2713");

    r.window->close();
    EXPECT_TRUE(r.window->Behaviour().Finished());
    std::string error;
    const std::optional<lesson::Lesson> file = lesson::LoadLessonFile(r.file, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->questions.size(), 1u);
    EXPECT_EQ(file->questions[0].title, "Bees");
    EXPECT_EQ(file->questions[0].key.Text(), "C");
    EXPECT_EQ(file->questions[0].rounds.at(0).votes.size(), 2u);
    EXPECT_TRUE(file->ended);
}

TEST(QtLessonWindow, TheChartAndTheListsGrowWithTheWindow)
{
    QtLessonRig r;
    ASSERT_TRUE(r.window->Behaviour().Start());
    auto* chartView = r.Child<QtAnswerChart>(chtAnswers);
    const QRect chartBefore = chartView->geometry();
    const QRect waitingBefore = r.Child<QLabel>(lblWaiting)->geometry();
    const QRect openBefore = r.Child<QPushButton>(btnOpen)->geometry();
    r.window->resize(r.window->width() + 200, r.window->height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(chartView->geometry(), chartBefore.adjusted(0, 0, 200, 100));
    EXPECT_EQ(r.Child<QLabel>(lblWaiting)->geometry(), waitingBefore.translated(200, 0).adjusted(0, 0, 0, 100));
    EXPECT_EQ(r.Child<QPushButton>(btnOpen)->geometry(), openBefore);
    r.window->close();
}

// After a title is typed, Enter, Esc or a click outside the box gives the
// lesson's keys back: B marks the key and Space opens, and neither goes
// into the title.
TEST(QtLessonWindow, EnterEscAndAClickOutsideTheTitleGiveTheKeysBack)
{
    QtLessonRig r;
    ASSERT_NO_FATAL_FAILURE(r.StartFocused());
    auto* title = r.Child<QLineEdit>(txtTitle);
    const struct {
        const char* how;
        std::function<void()> leave;
        Qt::Key then;
        std::function<bool()> done;
    } cases[] = {
        {"Enter", [&] { r.Key(Qt::Key_Return); }, Qt::Key_B,
         [&] { return r.Child<QPushButton>(KeyButton('B'))->text() == "B \u2713"; }},
        {"Esc", [&] { r.Key(Qt::Key_Escape); }, Qt::Key_Space,
         [&] { return r.Child<QPushButton>(btnOpen)->text() == "Close (Space)"; }},
        {"a click on a label", [&] { QTest::mouseClick(r.Child<QLabel>(lblKey), Qt::LeftButton); }, Qt::Key_S,
         [&] { return r.Child<QtAnswerChart>(chtAnswers)->isVisible(); }},
        {"a click on the window's ground",
         [&] {
             QTest::mouseClick(r.window.get(), Qt::LeftButton, {}, {4, 4});
         },
         Qt::Key_S, [&] { return !r.Child<QtAnswerChart>(chtAnswers)->isVisible(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        title->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), title);
        QTest::keyClicks(title, "Bees");
        c.leave();
        EXPECT_NE(QApplication::focusWidget(), title);
        r.Key(c.then);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(title->text().toStdString(), "Bees");
        title->selectAll();
    }
    r.window->close();
    EXPECT_EQ(r.lesson.FileLesson().questions.at(0).title, "Bees");
}

// The window is no smaller than its minimum, at which, as on half of a
// laptop's screen, every control stands clear of the others and shows its
// longest text whole; its title names the class.
TEST(QtLessonWindow, AtItsSmallestAndOnHalfALaptopEveryControlShowsWhole)
{
    namespace places = testing::lesson_window_places;
    QtLessonRig r;
    ASSERT_TRUE(r.window->Behaviour().Start());
    EXPECT_EQ(r.window->windowTitle().toStdString(), "7b \u2013 Ombrivote lesson");
    const QSize smallest = r.window->minimumSize();
    EXPECT_EQ(smallest, QSize(660, 686));
    r.window->resize(600, 400);
    EXPECT_EQ(r.window->size(), smallest);
    for (const auto& [name, text] : places::LongestTexts())
        r.window->SetText(name, text);
    for (const QSize size : {smallest, QSize(places::HalfLaptopOuter.width, places::HalfLaptopOuter.height)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        r.window->resize(size);
        QApplication::processEvents();
        std::vector<testing::ControlPlace> placed;
        for (const ControlLayout& control : LessonWindowLayout().controls) {
            auto* widget = r.Child<QWidget>(control.name);
            if (!widget)
                continue;
            const QRect at = widget->geometry();
            placed.push_back({std::string(control.name), {at.x(), at.y(), at.width(), at.height()}});
            const QFontMetrics metrics(widget->font());
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, at.width())
                    << control.name << ": " << button->text().toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
                const int needed = label->wordWrap() ? label->heightForWidth(at.width()) : metrics.height();
                EXPECT_LE(needed, at.height()) << control.name << ": " << label->text().toStdString();
                if (!label->wordWrap())
                    EXPECT_LE(metrics.horizontalAdvance(label->text()), at.width())
                        << control.name << ": " << label->text().toStdString();
            }
        }
        for (const std::string& fault :
             testing::PlacementFaults(placed, {size.width(), size.height()}, places::ShownTogether))
            ADD_FAILURE() << fault;
    }
    r.window->close();
}

// Registration mode from the keyboard alone: G, the name typed in, the
// remote pressed, its name shown large, G again back to the lesson.
TEST(QtLessonWindow, RegistrationFromTheKeyboardAlone)
{
    QtLessonRig r;
    ASSERT_NO_FATAL_FAILURE(r.StartFocused());
    auto* prompt = r.Child<QLabel>(registration::lblRegPrompt);
    auto* name = r.Child<QLabel>(registration::lblRegName);
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->isVisible());

    r.Key(Qt::Key_G);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->text().toStdString(), "Press any button on your remote");
    EXPECT_FALSE(r.Child<QtAnswerChart>(chtAnswers)->isVisible());
    EXPECT_GT(name->font().pointSizeF(), 2 * r.Child<QLabel>(lblWaiting)->font().pointSizeF());
    // Back round the tab chain: the title, then the name for the next remote.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    auto* typed = r.Child<QLineEdit>(registration::txtRegName);
    ASSERT_EQ(QApplication::focusWidget(), typed);
    EXPECT_EQ(typed->accessibleName().toStdString(), "Name for the next new remote");
    QTest::keyClicks(typed, "Cy");
    EXPECT_TRUE(prompt->isVisible()) << "the letters typed are the name's, not keys";
    ASSERT_TRUE(r.rig.base.Press(lesson::Stray, 'a'));
    ASSERT_TRUE(RunUntil([&] { return name->text() == "Cy"; }, 10000)) << name->text().toStdString();
    EXPECT_EQ(typed->text().toStdString(), "");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), r.Child<QPushButton>(btnOpen));
    r.Key(Qt::Key_G);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(r.window->Behaviour().Registration().Active());
    const lesson::Pupil* pupil = r.lesson.engine->PupilOf("01020300");
    ASSERT_NE(pupil, nullptr);
    EXPECT_EQ(pupil->name, "Cy");
    r.window->close();
    EXPECT_EQ(r.lesson.FileLesson().roster.at(2).name, "Cy");
}

}  // namespace
}  // namespace ombrivote
