// Report descriptors shaped as real devices send them, for the hidraw
// fixture and the descriptor tests.
#pragma once

#include <cstdint>
#include <vector>

namespace ombrivote::testing::descriptors {

// The base: one vendor-defined collection, 64 data bytes in and 64 out,
// no report IDs.
inline std::vector<std::uint8_t> Base()
{
    return {
        0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x19, 0x01,        //   Usage Minimum (1)
        0x29, 0x40,        //   Usage Maximum (64)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x40,        //   Report Count (64)
        0x81, 0x02,        //   Input (Data, Var, Abs)
        0x19, 0x01,        //   Usage Minimum (1)
        0x29, 0x40,        //   Usage Maximum (64)
        0x91, 0x02,        //   Output (Data, Var, Abs)
        0xC0,              // End Collection
    };
}

// A vendor-defined device like the base whose reports are `inputBytes` and
// `outputBytes` long (no report IDs).
inline std::vector<std::uint8_t> VendorDefined(std::uint16_t inputBytes, std::uint16_t outputBytes)
{
    return {
        0x06,
        0x00,
        0xFF,
        0x09,
        0x01,
        0xA1,
        0x01,
        0x15,
        0x00,
        0x26,
        0xFF,
        0x00,
        0x75,
        0x08,
        0x96,
        static_cast<std::uint8_t>(inputBytes),
        static_cast<std::uint8_t>(inputBytes >> 8),  // Report Count
        0x09,
        0x01,
        0x81,
        0x02,
        0x96,
        static_cast<std::uint8_t>(outputBytes),
        static_cast<std::uint8_t>(outputBytes >> 8),
        0x09,
        0x01,
        0x91,
        0x02,
        0xC0,
    };
}

// The boot keyboard: modifiers, a constant padding byte and six key codes
// in; five LED bits and three padding bits out.
inline std::vector<std::uint8_t> BootKeyboard()
{
    return {
        0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,              // Generic Desktop, Keyboard, Application
        0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,              // Keyboard page, modifiers
        0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08,  // 8 x 1 bit
        0x81, 0x02,                                      // Input (Data, Var, Abs)
        0x95, 0x01, 0x75, 0x08, 0x81, 0x01,              // Input (Const): reserved byte
        0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02,  // Output: 5 LEDs
        0x95, 0x01, 0x75, 0x03, 0x91, 0x01,                                      // Output (Const): 3 bits padding
        0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00,
        0x29, 0x65, 0x81, 0x00,  // Input (Data, Array): 6 keys
        0xC0,
    };
}

// A composite receiver with numbered reports: a mouse (ID 1: 3 buttons,
// 5 bits padding, X, Y, wheel), consumer keys (ID 2: one 16-bit usage,
// declared between Push and Pop) and a feature report (ID 3, 8 bytes).
// A long item sits between the collections.
inline std::vector<std::uint8_t> CompositeWithReportIDs()
{
    return {
        0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // Generic Desktop, Mouse, Application
        0x85, 0x01,                          //   Report ID (1)
        0x09, 0x01, 0xA1, 0x00,              //   Pointer, Physical
        0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,  //     3
                                                                                                         //     buttons
        0x95, 0x01, 0x75, 0x05, 0x81, 0x03,  //     5 bits padding
        0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81,
        0x06,                                            //     X, Y, wheel
        0xC0, 0xC0, 0xFE, 0x03, 0x42, 0xDE, 0xAD, 0xBE,  // a long item (3 data bytes)
        0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,              // Consumer, Application
        0x85, 0x02,                                      //   Report ID (2)
        0xA4,                                            //   Push
        0x75, 0x10, 0x95, 0x01,                          //     16 bits x 1
        0x15, 0x00, 0x27, 0xFF, 0xFF, 0x00, 0x00,        //     Logical Maximum (65535), 4-byte item
        0x19, 0x00, 0x2A, 0xFF, 0x03, 0x81, 0x00,        //     Input (Data, Array)
        0xB4,                                            //   Pop: back to 8 bits x 3
        0x85, 0x03,                                      //   Report ID (3)
        0x95, 0x08, 0x09, 0x01, 0xB1, 0x02,              //   Feature: 8 bytes
        0xC0,
    };
}

}  // namespace ombrivote::testing::descriptors
