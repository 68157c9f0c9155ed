/*
 * Builds the window from its layout first, because the behaviour's constructor already fills the
 * controls, and then binds the behaviour.
 */
#include "ui/qt/virtual_base_window.h"

#include <utility>

#include "ui/virtual_base/virtual_base_layout.h"

namespace ombrivote {

VirtualBaseWindow::VirtualBaseWindow(sim::SimulatedBase& base, std::function<void()> endDemo, QWidget* parent)
    : QtWindow(VirtualBaseLayout(), parent), m_behaviour(base, *this, std::move(endDemo))
{
    Bind(m_behaviour);
}

}  // namespace ombrivote
