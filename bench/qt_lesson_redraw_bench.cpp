// Redraw of the teacher's window's chart and of its list of who has not
// answered (Qt), for a class of 300 with one answer in: 299 names waiting.
// Each redraw is a synchronous repaint() of the control, timed from the
// call to its return; "after a vote" is the list's text set with one name
// fewer and both painted, as a poll that brings a vote does. Plain
// program: prints ms per redraw beside the target.
//   qt_lesson_redraw_bench [FOLDER]
// QT_QPA_PLATFORM picks the platform (offscreen when unset; xcb on a
// display).

#include <cstdio>
#include <filesystem>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>

#include "bench/lesson_window_figures.h"
#include "bench/qt_lesson_window_rig.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/qt/qt_answer_chart.h"

int main(int argc, char** argv)
{
    using namespace ombrivote;
    bench::QtLessonBench r("qt_lesson_redraw_bench",
                           argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path());
    if (!r.OpenQuestion())
        return 1;
    auto* chartView = r.Child<QtAnswerChart>(lesson_window::chtAnswers);
    auto* waiting = r.Child<QLabel>(lesson_window::lblWaiting);
    auto* count = r.Child<QLabel>(lesson_window::lblCount);
    r.base.Press(bench::FirstRemote, 'b');
    while (count->text() != "1 of 300 answered")
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The window's own timer stays off while the figures are taken.
    r.Window().SetTimerOn(lesson_window::tmrPoll, false);
    QCoreApplication::processEvents();

    const QString list = waiting->text();
    const QString shorter = list.mid(list.indexOf(", ") + 2);
    const bench::RedrawFigures figures = bench::TimeRedraws([&] { chartView->repaint(); }, [&] { waiting->repaint(); },
                                                            [&](bool whole) {
                                                                waiting->setText(whole ? list : shorter);
                                                                waiting->repaint();
                                                            });
    bench::PrintRedraws(qPrintable("Qt, " + r.Platform()), figures,
                        {static_cast<std::size_t>(list.size()), chartView->width(), chartView->height(),
                         waiting->width(), waiting->height()});
    return 0;
}
