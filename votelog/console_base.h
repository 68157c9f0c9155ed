// The base of a console program and the link and protocol on it: the
// system's HID devices, or with --demo a simulated base on a bus of its own
// with the demo's remotes voting on it from the start. When no base can be
// used, the program says NoUsableBaseText (vote_log.h): the line that names
// a base that is plugged in but cannot be opened, or else the no-base text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "link/api_usb.h"
#include "link/event_pump.h"
#include "program/base_stack.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "votelog/demo_remotes.h"

namespace ombrivote::votelog {

struct DemoBase {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    std::optional<DemoRemotes> remotes;

    DemoBase()
    {
        bus.AddBase(base);
        remotes.emplace(base);
    }
};

class ConsoleBase {
public:
    ConsoleBase(bool demo, const std::function<std::unique_ptr<API_USB::Backend>()>& systemBackend, EventPump& events)
        : m_backend(demo ? nullptr : systemBackend()), stack(Backend(demo), events)
    {
    }
    ConsoleBase(const ConsoleBase&) = delete;
    ConsoleBase& operator=(const ConsoleBase&) = delete;

private:
    API_USB::Backend& Backend(bool demo)
    {
        if (!demo)
            return *m_backend;
        m_demo.emplace();
        return m_demo->bus;
    }

    std::optional<DemoBase> m_demo;
    std::unique_ptr<API_USB::Backend> m_backend;

public:
    BaseStack stack;
};

}  // namespace ombrivote::votelog
