// The lesson so far and the export window in Qt, offscreen, beside the
// teacher's window on the simulated base: both built from their layouts,
// opened with O and X from the keyboard alone, the list following the
// votes, Esc closing them, and both closed with the teacher's window; the
// title saved by Enter or by leaving its box; the pupils' table read-only
// in a fixed-pitch font, the window's keys working while it has the focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "lesson/lesson_store.h"
#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/ui_rig.h"
#include "ui/lesson/lesson_export_layout.h"
#include "ui/lesson/lesson_so_far_layout.h"
#include "ui/lesson/lesson_window_exporter.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/qt/qt_lesson_companions.h"
#include "ui/qt/qt_lesson_window.h"

namespace ombrivote {
namespace {

using testing::RunUntil;

struct QtCompanionsRig {
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { window->Behaviour().OnEngineEvent(event); }};
    std::unique_ptr<QtLessonWindow> window = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());
    QtLessonCompanions companions{*window, lesson.engine->Model(),
                                  LessonWindowExporter(lesson.engine->Model(), lesson.file),
                                  ExportFileStem(lesson.engine->Model())};

    template <typename T>
    static T* Child(QWidget& window, std::string_view name)
    {
        return window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // A key pressed where the keyboard's focus is.
    static void Key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no focus";
        QTest::keyClick(focus, key);
    }
    // The lesson started, its window shown and active with a focus.
    bool Started()
    {
        if (!window->Behaviour().Start() || !QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->activateWindow();
        return RunUntil([] { return QApplication::focusWidget() != nullptr; }, 5000);
    }
    std::string Lines()
    {
        return Child<QLabel>(companions.SoFarWindow(), lesson_so_far::lblQuestions)->text().toStdString();
    }
};

TEST(QtLessonCompanions, OpenedAndClosedFromTheKeyboard)
{
    QtCompanionsRig r;
    ASSERT_TRUE(r.Started());
    QtWindow& soFar = r.companions.SoFarWindow();
    QtWindow& exporter = r.companions.ExportWindow();
    EXPECT_FALSE(soFar.isVisible());

    // A question with one vote, then the list from O.
    r.Key(Qt::Key_Space);
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Ann, 'b'));
    ASSERT_TRUE(RunUntil([&] { return !r.lesson.engine->Model().questions.at(0).rounds.at(0).votes.empty(); }, 10000))
        << "the vote was not polled";
    r.Key(Qt::Key_O);
    ASSERT_TRUE(RunUntil([&] { return soFar.isVisible() && soFar.isActiveWindow(); }, 5000)) << "not shown in front";
    EXPECT_EQ(soFar.windowTitle().toStdString(), "The lesson so far");
    EXPECT_EQ(r.Lines(), "Question 1 (open): 1 answered, no correct answer marked, 1 not answered");
    // Refreshed as the votes come.
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Bob, 'c'));
    ASSERT_TRUE(RunUntil([&] { return r.Lines().find("2 answered") != std::string::npos; }, 10000)) << r.Lines();
    EXPECT_EQ(QtCompanionsRig::Child<QLabel>(soFar, lesson_so_far::lblQuestions)->accessibleName().toStdString(),
              "Questions so far");

    // X from the list: the export window, its first export focused.
    r.Key(Qt::Key_X);
    ASSERT_TRUE(RunUntil([&] { return exporter.isVisible() && exporter.isActiveWindow(); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), QtCompanionsRig::Child<QPushButton>(exporter, lesson_export::btnResults));
    EXPECT_EQ(QtCompanionsRig::Child<QPushButton>(exporter, lesson_export::btnCanvas)->text().toStdString(),
              "Canvas gradebook\u2026 (C)");
    // Esc closes each; the teacher's window goes on.
    r.Key(Qt::Key_Escape);
    EXPECT_FALSE(exporter.isVisible());
    soFar.activateWindow();
    ASSERT_TRUE(RunUntil([&] { return soFar.isActiveWindow(); }, 5000));
    r.Key(Qt::Key_Escape);
    EXPECT_FALSE(soFar.isVisible());
    EXPECT_TRUE(r.window->isVisible());
    EXPECT_FALSE(r.window->Behaviour().Finished());

    // Both open at the teacher's close: they close with it.
    r.window->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return r.window->isActiveWindow(); }, 5000));
    r.Key(Qt::Key_X);
    ASSERT_TRUE(RunUntil([&] { return exporter.isVisible(); }, 5000));
    QTest::keyClick(r.window.get(), Qt::Key_O);
    ASSERT_TRUE(RunUntil([&] { return soFar.isVisible(); }, 5000));
    r.window->close();
    EXPECT_TRUE(r.window->Behaviour().Finished());
    EXPECT_FALSE(soFar.isVisible());
    EXPECT_FALSE(exporter.isVisible());
}

TEST(QtLessonCompanions, ThePupilsTableIsReadOnlyAndTheWindowsKeysWorkInIt)
{
    QtCompanionsRig r;
    ASSERT_TRUE(r.Started());
    r.Key(Qt::Key_Space);
    ASSERT_TRUE(r.lesson.rig.base.Press(lesson::Ann, 'b'));
    ASSERT_TRUE(RunUntil([&] { return !r.lesson.engine->Model().questions.at(0).rounds.at(0).votes.empty(); }, 10000))
        << "the vote was not polled";
    r.Key(Qt::Key_O);
    QtWindow& soFar = r.companions.SoFarWindow();
    ASSERT_TRUE(RunUntil([&] { return soFar.isVisible() && soFar.isActiveWindow(); }, 5000)) << "not shown in front";
    auto* table = QtCompanionsRig::Child<QPlainTextEdit>(soFar, lesson_so_far::txtPupils);
    auto* lines = QtCompanionsRig::Child<QLabel>(soFar, lesson_so_far::lblQuestions);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isVisible());
    r.Key(Qt::Key_P);
    ASSERT_TRUE(table->isVisible());
    EXPECT_FALSE(lines->isVisible());
    EXPECT_TRUE(table->isReadOnly());
    EXPECT_EQ(table->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Closed and marked right: the marks' columns line up with the others,
    // every row (the total aligned on the right) as wide as the heading.
    r.Key(Qt::Key_Escape);
    r.window->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return r.window->isActiveWindow(); }, 5000));
    r.Key(Qt::Key_Space);
    r.Key(Qt::Key_B);
    r.Key(Qt::Key_O);
    // The tick, or its stand-in where the font lacks it.
    const QRegularExpression marked("\\nAnn +B (\u2713|\u221A|OK) +1\\n");
    ASSERT_TRUE(RunUntil([&] { return soFar.isActiveWindow() && table->toPlainText().contains(marked); }, 5000))
        << table->toPlainText().toStdString();
    const QString shown = table->toPlainText();
    EXPECT_TRUE(shown.startsWith("Pupil ")) << shown.toStdString();
    const QFontMetrics metrics(table->font());
    const QStringList rows = shown.split('\n');
    for (const QString& row : rows)
        EXPECT_EQ(metrics.horizontalAdvance(row), metrics.horizontalAdvance(rows.front()))
            << row.toStdString() << " in " << QFontInfo(table->font()).family().toStdString();

    // With the focus in the table, a letter is the window's key, not typed.
    table->setFocus();
    ASSERT_TRUE(RunUntil([&] { return table->hasFocus(); }, 5000));
    QTest::keyClick(table, Qt::Key_Q);
    EXPECT_EQ(table->toPlainText(), shown);
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(lines->isVisible());
    r.window->close();
}

TEST(QtLessonCompanions, TheTitleIsSavedByEnterOrByLeavingItsBox)
{
    QtCompanionsRig r;
    ASSERT_TRUE(r.Started());
    auto* title = QtCompanionsRig::Child<QLineEdit>(*r.window, lesson_window::txtTitle);
    const auto saved = [&] {
        std::string error;
        const std::optional<lesson::Lesson> file = lesson::LoadLessonFile(r.lesson.file, error);
        EXPECT_TRUE(file) << error;
        return file && !file->questions.empty() ? file->questions[0].title : std::string();
    };
    title->setFocus();
    QTest::keyClicks(title, "Bees");
    EXPECT_EQ(saved(), "");
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(saved(), "Bees");
    QTest::keyClicks(title, "!");
    QtCompanionsRig::Child<QPushButton>(*r.window, lesson_window::btnOpen)->setFocus();
    ASSERT_TRUE(RunUntil([&] { return saved() == "Bees!"; }, 5000)) << saved();
    r.window->close();
}

// A stop (a log-off's SIGTERM) while a box or a dialog of the teacher's
// window or of its companions waits: it closes as Esc does, so that the
// program goes on to its end. A box still open after 10 s is closed by the
// test and said.
TEST(QtLessonCompanions, TheirBoxesAndDialogsCloseOnAStop)
{
    const struct {
        const char* what;
        std::function<void(QtCompanionsRig&)> show;  // returns once the box or dialog is closed
        std::function<bool(QtCompanionsRig&)> after;
    } cases[] = {
        {"the box of a lesson that ends without what could not be saved",
         [](QtCompanionsRig& r) {
             std::filesystem::remove(r.lesson.file);
             r.window->close();
         },
         [](QtCompanionsRig& r) { return r.window->Behaviour().Finished() && !r.window->Behaviour().Kept(); }},
        {"the export window's dialog for a Canvas gradebook",
         [](QtCompanionsRig& r) {
             r.companions.Export().Show();
             QtCompanionsRig::Child<QPushButton>(r.companions.ExportWindow(), lesson_export::btnCanvas)->click();
         },
         [](QtCompanionsRig& r) { return !r.window->Behaviour().Finished(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QtCompanionsRig r;
        bool stop = false;
        r.window->CloseBoxesOnStop([&stop] { return stop; });
        r.companions.CloseBoxesOnStop([&stop] { return stop; });
        ASSERT_TRUE(r.window->Behaviour().Start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(r.window.get()));
        bool shown = false;
        bool waited = false;
        QTimer stopOnShow;
        QObject::connect(&stopOnShow, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget())
                stop = shown = true;
        });
        stopOnShow.start(10);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                waited = true;
                modal->close();
            }
        });
        guard.start(10000);
        c.show(r);
        EXPECT_TRUE(shown) << "no box or dialog was shown";
        EXPECT_FALSE(waited) << "it waited after the stop";
        EXPECT_TRUE(c.after(r));
        r.window->close();
    }
}

}  // namespace
}  // namespace ombrivote
