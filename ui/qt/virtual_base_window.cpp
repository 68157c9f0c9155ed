/*
 * Builds the demo's window first, then the behaviour that uses it as view, and binds the two.
 */
#include "ui/qt/virtual_base_window.h"

#include <utility>

#include "sim/virtual_base_layout.h"

namespace ombrivote::sim {

VirtualBaseWindow::VirtualBaseWindow(SimulatedBase& base, std::function<void()> endDemo, QWidget* parent)
    : QtWindow(VirtualBaseLayout(), parent), m_behaviour(base, *this, std::move(endDemo))
{
    Bind(m_behaviour);
}

}  // namespace ombrivote::sim
