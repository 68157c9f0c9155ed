// Which screen the projector view covers: another screen than the teacher's
// window is on when there is one (the projector, as the system extends the
// desktop onto it), so that the teacher's window stays where it is; with
// one screen, that screen.
#pragma once

#include <cstddef>
#include <vector>

#include "ui/framework/window_rules.h"

namespace ombrivote {

// The screen of `screens` (their work areas, the primary one first) that
// holds the largest part of `window`; the primary one (0) when it lies on
// none of them.
std::size_t ScreenOfWindow(const std::vector<ScreenRect>& screens, const ScreenRect& window);

// The screen the projector view covers, with the teacher's window at
// `teacherWindow`: the first screen that is not the teacher's window's, or
// the only one. 0 for no screens at all.
std::size_t ProjectorScreen(const std::vector<ScreenRect>& screens, const ScreenRect& teacherWindow);

}  // namespace ombrivote
