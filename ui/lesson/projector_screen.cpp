/*
 * Chooses the screen for the projector view by measuring how much of the teacher's window each
 * screen holds, then taking the first screen other than the one holding most.
 */
#include "ui/lesson/projector_screen.h"

#include <algorithm>

namespace ombrivote {

namespace {

long long Overlap(const ScreenRect& a, const ScreenRect& b)
{
    const long long width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const long long height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    // Both must be positive: rectangles apart in both directions give two negative numbers, whose
    // product would pass for an overlap.
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::size_t ScreenOfWindow(const std::vector<ScreenRect>& screens, const ScreenRect& window)
{
    std::size_t best = 0;
    long long most = 0;
    for (std::size_t k = 0; k < screens.size(); ++k) {
        const long long overlap = Overlap(screens[k], window);
        // Strictly greater, so a tie keeps the earlier screen and no overlap at all leaves 0.
        if (overlap > most) {
            most = overlap;
            best = k;
        }
    }
    return best;
}

std::size_t ProjectorScreen(const std::vector<ScreenRect>& screens, const ScreenRect& teacherWindow)
{
    if (screens.size() < 2)
        return 0;
    const std::size_t teachers = ScreenOfWindow(screens, teacherWindow);
    return teachers == 0 ? 1 : 0;
}

}  // namespace ombrivote
