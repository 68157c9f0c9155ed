// Nodes for the FUSE-served hidraw fixture, and mounting in a test.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/simulated_base.h"
#include "tests/support/fuse_hidraw.h"
#include "tests/support/hid_descriptors.h"

namespace ombrivote::testing {

inline FuseHidraw::Node BaseNode(unsigned number, sim::SimulatedBase* base)
{
    FuseHidraw::Node node;
    node.number = number;
    node.vendorID = sim::SimulatedBase::VendorID;
    node.productID = sim::SimulatedBase::ProductID;
    node.descriptor = descriptors::Base();
    node.base = base;
    return node;
}

inline FuseHidraw::Node DeviceNode(unsigned number, std::uint16_t vendorID, std::uint16_t productID,
                                   std::vector<std::uint8_t> descriptor = descriptors::BootKeyboard())
{
    FuseHidraw::Node node;
    node.number = number;
    node.vendorID = vendorID;
    node.productID = productID;
    node.descriptor = std::move(descriptor);
    return node;
}

// A machine without a base it can use: a keyboard, and with `basePlugged`
// `base` plugged in behind a node whose opens fail with `openError`.
inline std::vector<FuseHidraw::Node> NodesWithoutUsableBase(sim::SimulatedBase& base, bool basePlugged,
                                                            int openError = EACCES)
{
    std::vector nodes{DeviceNode(0, 0x046D, 0xC31C)};
    if (basePlugged) {
        nodes.push_back(BaseNode(1, &base));
        nodes.back().opens = false;
        nodes.back().openError = openError;
    }
    return nodes;
}

}  // namespace ombrivote::testing

// Mounts `nodes` into `fixture` (a std::unique_ptr<FuseHidraw>), or skips
// the test when FUSE cannot be used here.
#define MOUNT_HIDRAW_OR_SKIP(fixture, nodes)                                    \
    do {                                                                        \
        std::string whyNot;                                                     \
        fixture = ::ombrivote::testing::FuseHidraw::Mount(nodes, whyNot);       \
        if (!fixture)                                                           \
            GTEST_SKIP() << "FUSE-served hidraw nodes unavailable: " << whyNot; \
    } while (false)
