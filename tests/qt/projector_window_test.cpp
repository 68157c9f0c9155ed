// The projector view in Qt, offscreen, beside the teacher's window on the
// simulated base: F11 shows it full screen on the screen, its type scaled
// to the screen, the lesson run from the keys pressed in it, the chart
// drawn as laid out once the results are shown, and Esc leaving it; and the
// registration grid's names, ended within their seats, a waiting one greyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/answer_chart_checks.h"
#include "tests/support/longest_question.h"
#include "tests/support/seat_ink.h"
#include "tests/support/ui_rig.h"
#include "ui/framework/window_rules.h"
#include "ui/lesson/projector_layout.h"
#include "ui/qt/qt_answer_chart.h"
#include "ui/qt/qt_lesson_window.h"
#include "ui/qt/ui_fonts.h"

namespace ombrivote {
namespace {

using testing::RunUntil;

template <typename T>
T* Child(const QWidget& window, std::string_view name)
{
    return window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

TEST(QtProjectorWindow, FullScreenScaledFollowingTheLessonAndLeftByEsc)
{
    lesson::SimLesson lesson{lesson::ClassLesson(), [](const lesson::EngineEvent&) {}};
    auto teacher = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());
    QtProjectorWindow& projector = teacher->Projector();
    ASSERT_TRUE(teacher->Behaviour().Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(teacher.get()));
    EXPECT_FALSE(projector.isVisible());

    QTest::keyClick(teacher.get(), Qt::Key_F11);
    ASSERT_TRUE(RunUntil([&] { return projector.isVisible() && projector.isFullScreen(); }, 5000));
    // The only screen: covered whole.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(RunUntil([&] { return projector.geometry() == screen; }, 5000)) << "not over the screen";
    EXPECT_TRUE(teacher->isVisible()) << "the teacher's window stays";

    // The type grows with the screen, by the smaller of its two ratios.
    const LayoutFont designed = *ProjectorLayout().Control(projector::lblQuestion)->font;
    const double scale = FontScaleInClient({960, 540}, {screen.width(), screen.height()});
    auto* question = Child<QLabel>(projector, projector::lblQuestion);
    EXPECT_EQ(question->font().pixelSize(),
              FontFor({designed.face, designed.points * scale, designed.bold}).pixelSize());

    // The lesson runs from the keys pressed in the view.
    QTest::keyClick(&projector, Qt::Key_Space);
    EXPECT_EQ(teacher->Behaviour().Finished(), false);
    ASSERT_TRUE(lesson.rig.base.Press(lesson::Ann, 'c'));
    ASSERT_TRUE(lesson.rig.base.Press(lesson::Bob, 'a'));
    auto* count = Child<QLabel>(projector, projector::lblCount);
    ASSERT_TRUE(RunUntil([&] { return count->text() == "2 of 2 answered"; }, 10000)) << count->text().toStdString();
    auto* chartView = Child<QtAnswerChart>(projector, projector::chtAnswers);
    EXPECT_FALSE(chartView->isVisible()) << "hidden while the question is open";
    EXPECT_EQ(Child<QLabel>(projector, projector::lblHidden)->text(), "Voting is open: the results are shown later");

    // The class sees the chart once the question is closed.
    QTest::keyClick(&projector, Qt::Key_S);
    EXPECT_FALSE(chartView->isVisible()) << "S while open shows it on the teacher's screen only";
    QTest::keyClick(&projector, Qt::Key_Space);
    ASSERT_TRUE(chartView->isVisible());
    QApplication::processEvents();
    // Drawn at the screen's density (Qt's device pixel ratio: 2 where the
    // screen is scaled twice), each pixel of the layout as a square of them.
    const QImage image = chartView->grab().toImage();
    const int ratio = static_cast<int>(chartView->devicePixelRatioF());
    ASSERT_EQ(image.size(), chartView->size() * ratio);
    const chart::AnswerChart laidOut = chart::LayOutChart(chartView->Counts(), chartView->width(), chartView->height());
    EXPECT_EQ(laidOut.answers, 2);
    testing::ExpectDrawnAsLaidOut(laidOut, [&](int x, int y) { return image.pixel(x * ratio, y * ratio) & 0xFFFFFFu; });

    QTest::keyClick(&projector, Qt::Key_Escape);
    EXPECT_FALSE(projector.isVisible());
    EXPECT_FALSE(teacher->Projector().Behaviour().Shown());
    teacher->close();
    EXPECT_TRUE(teacher->Behaviour().Finished());
}

TEST(QtProjectorWindow, ClosingTheTeachersWindowLeavesIt)
{
    lesson::SimLesson lesson{lesson::ClassLesson(), [](const lesson::EngineEvent&) {}};
    auto teacher = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());
    ASSERT_TRUE(teacher->Behaviour().Start());
    QTest::keyClick(teacher.get(), Qt::Key_F11);
    ASSERT_TRUE(teacher->Projector().isVisible());
    teacher->close();
    EXPECT_FALSE(teacher->Projector().isVisible());
}

TEST(QtProjectorWindow, ASeatEndsItsNameWithinItsCellAndGreysAWaitingPupil)
{
    lesson::SimLesson lesson{lesson::ClassLesson(), [](const lesson::EngineEvent&) {}};
    auto teacher = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());
    QtProjectorWindow& projector = teacher->Projector();
    projector.Behaviour().Follow(testing::SeatsPicture());
    const auto inkOf = [&](std::string_view seat) {
        auto* label = Child<QLabel>(projector, seat);
        const QImage image = label->grab().toImage();
        const int ratio = static_cast<int>(label->devicePixelRatioF());
        return testing::InkOf(label->width(), label->height(),
                              [&](int x, int y) { return image.pixel(x * ratio, y * ratio) & 0xFFFFFFu; });
    };
    auto* longSeat = Child<QLabel>(projector, projector::Seats[0]);
    EXPECT_EQ(longSeat->text().toStdString(), "\u2713 " + testing::SeatLongName) << "the whole name, cut only drawn";
    const testing::SeatInk long_ = inkOf(projector::Seats[0]), short_ = inkOf(projector::Seats[1]);
    const int shortWidth =
        longSeat->fontMetrics().horizontalAdvance(Child<QLabel>(projector, projector::Seats[1])->text());
    testing::ExpectSeatsFit(long_, short_, longSeat->width(), shortWidth);
    testing::ExpectWaitingGreyed(short_, inkOf(projector::Seats[2]));
}

// The longest question on a 1024 x 768 projector and a 4K one: drawn in the
// chart's place as its layout says, the countdown large in the top
// right-hand corner, and the question's number still whole beside it.
TEST(QtProjectorWindow, TheLongestQuestionAndTheCountdownOnTheScreen)
{
    lesson::SimLesson lesson{lesson::ClassLesson(), [](const lesson::EngineEvent&) {}};
    auto teacher = std::make_unique<QtLessonWindow>(*lesson.engine, lesson.Clock());
    QtProjectorWindow& projector = teacher->Projector();
    ProjectorPicture picture = testing::LongestQuestionPicture();
    projector.Behaviour().Follow(picture);
    projector.Behaviour().SetCountdown(12);
    for (const QSize size : {QSize(1024, 768), QSize(3840, 2160)}) {
        SCOPED_TRACE(size.width());
        projector.resize(size);
        QApplication::processEvents();
        auto* drawn = Child<QtAnswerChart>(projector, projector::chtAnswers);
        ASSERT_TRUE(drawn->isVisibleTo(&projector));
        EXPECT_TRUE(drawn->Counts().sheet);
        const QImage image = drawn->grab().toImage();
        const int ratio = static_cast<int>(drawn->devicePixelRatioF());
        const chart::QuestionSheet sheet =
            chart::LayOutSheet(drawn->Counts(), drawn->width(), drawn->height(), QtTextMeasure());
        EXPECT_FALSE(sheet.cut);
        testing::ExpectSheetDrawn(sheet, drawn->width(), drawn->height(),
                                  [&](int x, int y) { return image.pixel(x * ratio, y * ratio) & 0xFFFFFFu; });

        const QImage whole = projector.grab().toImage();
        const auto inkIn = [&](const QRect& place) {
            return testing::InkOf(place.width(), place.height(), [&](int x, int y) {
                return whole.pixel((place.x() + x) * ratio, (place.y() + y) * ratio) & 0xFFFFFFu;
            });
        };
        auto* countdown = Child<QLabel>(projector, projector::lblCountdown);
        ASSERT_TRUE(countdown->isVisibleTo(&projector));
        EXPECT_EQ(countdown->text().toStdString(), "0:12");
        const QRect corner = countdown->geometry();
        EXPECT_EQ(corner.right(), projector.width() - 1);
        EXPECT_EQ(corner.top(), 0);
        const testing::SeatInk countdownInk = inkIn(corner);
        ASSERT_TRUE(countdownInk.Any());
        EXPECT_GT(countdownInk.Width(), projector.width() / 16) << "large";
        const QString number = Child<QLabel>(projector, projector::lblQuestion)->text();
        const testing::SeatInk numberInk = inkIn(QRect(0, 0, corner.left(), corner.height()));
        EXPECT_NEAR(numberInk.Width(), countdown->fontMetrics().horizontalAdvance(number), projector.width() / 60)
            << "the question's number whole";
    }

    // The next question's sheet, not the last one's kept (the sheet is
    // drawn once and copied at each redraw).
    picture.question = 13;
    picture.text = "What is 7 \u00d7 8?";
    picture.options = {"54", "56"};
    projector.Behaviour().Follow(picture);
    QApplication::processEvents();
    auto* drawn = Child<QtAnswerChart>(projector, projector::chtAnswers);
    const QImage image = drawn->grab().toImage();
    const int ratio = static_cast<int>(drawn->devicePixelRatioF());
    testing::ExpectSheetDrawn(chart::LayOutSheet(drawn->Counts(), drawn->width(), drawn->height(), QtTextMeasure()),
                              drawn->width(), drawn->height(),
                              [&](int x, int y) { return image.pixel(x * ratio, y * ratio) & 0xFFFFFFu; });
}

}  // namespace
}  // namespace ombrivote
