// The projector view in Qt on two offscreen screens, a laptop's and a
// projector's right of it (two_screens.json): it goes full screen on the
// screen the teacher's window is not on, and the teacher's window stays
// where it is.
#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/ui_rig.h"
#include "ui/qt/qt_lesson_window.h"

namespace ombrivote {
namespace {

using testing::RunUntil;

TEST(QtProjectorWindow, OnTheScreenTheTeachersWindowIsNotOn)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "run with the two screens of two_screens.json";
    QScreen* laptop = QGuiApplication::primaryScreen();
    QScreen* other = screens.at(0) == laptop ? screens.at(1) : screens.at(0);

    lesson::SimLesson lesson{lesson::ClassLesson(), [](const lesson::EngineEvent&) {}};
    auto teacher = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());
    QtProjectorWindow& projector = teacher->Projector();
    ASSERT_TRUE(teacher->Behaviour().Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(teacher.get()));
    ASSERT_TRUE(laptop->geometry().contains(teacher->geometry().center()));

    const struct {
        const char* what;
        QScreen* teacherOn;
        QScreen* expected;
    } cases[] = {
        {"the teacher's window on the laptop: the projector's screen", laptop, other},
        {"the teacher's window moved to the other screen: the laptop's", other, laptop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        teacher->move(c.teacherOn->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(RunUntil([&] { return c.teacherOn->geometry().contains(teacher->geometry().center()); }, 5000));
        const QPoint before = teacher->pos();
        QTest::keyClick(teacher.get(), Qt::Key_F11);
        ASSERT_TRUE(
            RunUntil([&] { return projector.isVisible() && projector.geometry() == c.expected->geometry(); }, 5000))
            << "on " << projector.screen()->name().toStdString();
        EXPECT_TRUE(projector.isFullScreen());
        EXPECT_EQ(projector.screen(), c.expected);
        EXPECT_EQ(teacher->pos(), before) << "the teacher's window stays where it is";
        EXPECT_TRUE(teacher->isVisible());
        // Esc in the teacher's window leaves it.
        QTest::keyClick(teacher.get(), Qt::Key_Escape);
        EXPECT_FALSE(projector.isVisible());
    }
    teacher->close();
}

}  // namespace
}  // namespace ombrivote
