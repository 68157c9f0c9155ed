// The demo's virtual base as behaviour, without a toolkit: shows what a real
// base would show or know (the two LCD lines as received, the frequency pair,
// whether it polls), read from a SimulatedBase every 50 ms, and offers four
// remotes. A remote's answer buttons hand a vote to the base, which delivers
// it when the program next asks for votes, as a real base does. The window
// is built from VirtualBaseLayout().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/framework/window_events.h"
#include "ui/virtual_base/virtual_base_layout.h"

namespace ombrivote {

class WindowView;

namespace sim {
class SimulatedBase;
}

// One LCD line as the base shows it, in UTF-8: its bytes read as
// Windows-1252, with control and unassigned bytes drawn as a middle dot.
std::string LcdLineText(const std::string& lineBytes);

// The frequency pair as letters, "A" to "D" each (frame bytes 0x21..0x24 and
// 0x41..0x44); a byte outside its range is shown in hex. A base that was
// never given a pair shows "not set".
std::string FrequencyPairText(std::pair<std::uint8_t, std::uint8_t> pair);

// What a remote ID box holds once typed into: the hex digits of `typed`, in
// upper case, at most six; anything else is dropped.
std::string RemoteIDBoxText(std::string_view typed);

class VirtualBaseBehaviour final : public WindowEvents {
public:
    // The window shows the remotes' start IDs and the base's state, and its
    // refresh timer runs. `endDemo` is what closing the window from the
    // window system does: it ends the demo as closing the ID window does.
    VirtualBaseBehaviour(sim::SimulatedBase& base, WindowView& view, std::function<void()> endDemo);

    // Reads the base's state into the window now; the refresh timer calls it.
    void Refresh();

    // The remote ID of remote 0..3: none while its box holds fewer than six
    // digits or 000000, which is no remote.
    std::optional<std::uint32_t> RemoteID(int remote) const;

    void Click(std::string_view control) override;
    void Changed(std::string_view textBox) override;
    void Timer(std::string_view timer) override;
    // Closed by the user, the virtual base ends the demo: without it nothing
    // can vote, and it cannot be opened again. The program's own unload just
    // closes it.
    bool CloseRequested(CloseOrigin origin) override;

private:
    void PressAnswer(int remote, int answer);
    // The answer buttons of a remote take clicks only with a whole ID.
    void EnableAnswers(int remote);

    sim::SimulatedBase& m_base;
    WindowView& m_view;
    std::function<void()> m_endDemo;
};

}  // namespace ombrivote
