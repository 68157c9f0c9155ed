// Redraw of the teacher's window's chart and of its list of who has not
// answered in Win32 (under Wine, or on Windows), for a class of 300 with one
// answer in: 299 names waiting. Each redraw is RedrawWindow with
// RDW_UPDATENOW (the control's WM_PAINT at once; the chart double-buffered
// at WM_DRAWITEM) and GdiFlush, timed from the call to its return; "after a
// vote" is the list's text set with one name fewer (the static control
// paints itself then) and the chart redrawn, as a poll that brings a vote
// does. Plain program: prints ms per redraw beside
// the target.
//   win32_lesson_redraw_bench.exe [FOLDER]

#include <cstdio>
#include <filesystem>
#include <string>

#include <windows.h>

#include "bench/lesson_window_figures.h"
#include "bench/win32_lesson_window_rig.h"
#include "ui/lesson/lesson_window_layout.h"

namespace {

void Redraw(HWND control)
{
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GdiFlush();
}

SIZE SizeOf(HWND control)
{
    RECT rect{};
    GetClientRect(control, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace ombrivote;
    bench::Win32LessonBench r(argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path());
    if (!r.OpenQuestion())
        return 1;
    r.base.Press(bench::FirstRemote, 'b');
    for (int k = 0; k < 50 && r.view.Text(lesson_window::lblCount) != "1 of 300 answered"; ++k)
        r.PumpFor(100);
    if (r.view.Text(lesson_window::lblCount) != "1 of 300 answered") {
        std::printf("the vote was not counted: %s\n", r.view.Text(lesson_window::lblCount).c_str());
        return 1;
    }
    // The window's own timer stays off while the figures are taken.
    r.view.SetTimerOn(lesson_window::tmrPoll, false);
    r.PumpFor(100);

    HWND chartControl = r.view.Control(lesson_window::chtAnswers);
    HWND waiting = r.view.Control(lesson_window::lblWaiting);
    const std::string list = r.view.Text(lesson_window::lblWaiting);
    const std::string shorter = list.substr(list.find(", ") + 2);
    const bench::RedrawFigures figures =
        bench::TimeRedraws([&] { Redraw(chartControl); }, [&] { Redraw(waiting); },
                           [&](bool whole) {
                               r.view.SetText(lesson_window::lblWaiting, whole ? list : shorter);
                               // Whatever the text's setting left to paint.
                               UpdateWindow(waiting);
                               GdiFlush();
                           });
    const SIZE chartSize = SizeOf(chartControl);
    const SIZE listSize = SizeOf(waiting);
    bench::PrintRedraws("Win32", figures,
                        {list.size(), static_cast<int>(chartSize.cx), static_cast<int>(chartSize.cy),
                         static_cast<int>(listSize.cx), static_cast<int>(listSize.cy)});
    return 0;
}
