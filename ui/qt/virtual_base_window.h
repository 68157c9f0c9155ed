// The virtual base in Qt: the window built from VirtualBaseLayout() with its
// behaviour (VirtualBaseBehaviour) bound to it, for the demo.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/qt/qt_window.h"
#include "ui/virtual_base/virtual_base_behaviour.h"

namespace ombrivote {

namespace sim {
class SimulatedBase;
}

class VirtualBaseWindow : public QtWindow {
    Q_OBJECT

public:
    // `endDemo`: what closing the window from the window system does.
    explicit VirtualBaseWindow(sim::SimulatedBase& base, std::function<void()> endDemo = {}, QWidget* parent = nullptr);

    // Reads the base's state into the window now; the refresh timer calls it.
    void Refresh() { m_behaviour.Refresh(); }

    // The remote ID in remote `remote`'s box (0..3); none while incomplete.
    std::optional<std::uint32_t> RemoteID(int remote) const { return m_behaviour.RemoteID(remote); }

private:
    VirtualBaseBehaviour m_behaviour;
};

}  // namespace ombrivote
