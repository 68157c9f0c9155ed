// Vote to bar in the teacher's window (Qt): from a virtual remote's press
// to the moment the chart has painted itself with that vote counted, over
// 100 votes of a class of 300, the question open and its results shown. The
// votes come 100 to 500 ms apart from a thread of their own, so each falls
// at a random moment of the 200 ms poll cycle and of whatever the window is
// doing. Real clock, Qt's event loop, the lesson file in the system's
// temporary folder (or FOLDER). Plain program: prints the latencies'
// summary beside the target.
//   qt_lesson_vote_to_bar_bench [FOLDER]
// QT_QPA_PLATFORM picks the platform (offscreen when unset; xcb on a
// display).
//
// The paint is seen by an event filter on the chart control, which lets the
// control paint and then reads the counts it painted.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include "bench/lesson_window_figures.h"
#include "bench/qt_lesson_window_rig.h"
#include "bench/vote_stream.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/qt/qt_answer_chart.h"

namespace {

using namespace ombrivote;

// Lets the chart control paint, then tells the votes how many it painted.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(bench::VoteStream& votes) : m_votes(votes) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        static_cast<QObject*>(watched)->event(event);
        const chart::ChartCounts& counts = static_cast<QtAnswerChart*>(watched)->Counts();
        m_votes.Painted(std::accumulate(counts.votes.begin(), counts.votes.end(), 0));
        return true;
    }

private:
    bench::VoteStream& m_votes;
};

}  // namespace

int main(int argc, char** argv)
{
    bench::QtLessonBench r("qt_lesson_vote_to_bar_bench",
                           argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path());
    if (!r.OpenQuestion())
        return 1;

    bench::VoteStream votes(r.base, bench::VotesToBar, bench::FirstRemote, bench::VoteMinGapMs, bench::VoteMaxGapMs,
                            20261225);
    PaintWatch watch(votes);
    r.Child<QtAnswerChart>(lesson_window::chtAnswers)->installEventFilter(&watch);
    votes.Start();
    // The window's poll timer keeps the loop waking.
    const auto deadline =
        std::chrono::steady_clock::now() + bench::VoteStream::Longest(bench::VotesToBar, bench::VoteMaxGapMs);
    while (!votes.AllShown() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    r.Window().close();
    if (!votes.AllShown()) {
        std::printf("only %d of the %d votes were painted\n", votes.Shown(), bench::VotesToBar);
        return 1;
    }
    bench::PrintVoteToBar(qPrintable("Qt, " + r.Platform()), votes.Latencies());
    return 0;
}
