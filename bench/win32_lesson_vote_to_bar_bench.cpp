// Vote to bar in the teacher's window in Win32 (under Wine, or on Windows):
// from a virtual remote's press to the moment the chart control has painted
// itself with that vote counted, over 100 votes of a class of 300, the
// question open and its results shown. The votes come 100 to 500 ms apart
// from a thread of their own, so each falls at a random moment of the 200 ms
// poll cycle and of whatever the window is doing. Real clock, the program's
// message loop, the lesson file in the system's temporary folder (or
// FOLDER). Plain program: prints the latencies' summary beside the target.
//   win32_lesson_vote_to_bar_bench.exe [FOLDER]
//
// The paint is seen by a subclass of the chart control: once the control
// has painted (its WM_PAINT, which draws the chart at the window's
// WM_DRAWITEM), it reads the counts the control was given.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include <windows.h>
// After <windows.h>, which it builds on.
#include <commctrl.h>

#include "bench/lesson_window_figures.h"
#include "bench/vote_stream.h"
#include "bench/win32_lesson_window_rig.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/win32/win32_event_pump.h"

namespace {

using namespace ombrivote;

struct PaintWatch {
    win32::Win32Window& view;
    bench::VoteStream& votes;
};

LRESULT CALLBACK WatchedChart(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_PAINT) {
        auto* watch = reinterpret_cast<PaintWatch*>(data);
        if (const chart::ChartCounts* counts = watch->view.Chart(lesson_window::chtAnswers))
            watch->votes.Painted(std::accumulate(counts->votes.begin(), counts->votes.end(), 0));
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Win32LessonBench r(argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path());
    if (!r.OpenQuestion())
        return 1;

    bench::VoteStream votes(r.base, bench::VotesToBar, bench::FirstRemote, bench::VoteMinGapMs, bench::VoteMaxGapMs,
                            20261225);
    PaintWatch watch{r.view, votes};
    HWND chartControl = r.view.Control(lesson_window::chtAnswers);
    if (!SetWindowSubclass(chartControl, WatchedChart, 1, reinterpret_cast<DWORD_PTR>(&watch))) {
        std::printf("the chart control could not be watched\n");
        return 1;
    }
    votes.Start();
    // The program's message loop; the window's poll timer brings a message
    // at least every 200 ms.
    const auto deadline =
        std::chrono::steady_clock::now() + bench::VoteStream::Longest(bench::VotesToBar, bench::VoteMaxGapMs);
    MSG message;
    while (!votes.AllShown() && std::chrono::steady_clock::now() < deadline && GetMessageW(&message, nullptr, 0, 0) > 0)
        win32::DeliverMessage(message);
    RemoveWindowSubclass(chartControl, WatchedChart, 1);
    if (!votes.AllShown()) {
        std::printf("only %d of the %d votes were painted\n", votes.Shown(), bench::VotesToBar);
        return 1;
    }
    bench::PrintVoteToBar("Win32", votes.Latencies());
    return 0;
}
