// The projector's registration seats as a toolkit draws them: the pupils
// the checks put in the grid, and the ink a drawn seat's text leaves on its
// white ground, for the same checks in both toolkits.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/lesson/projector_behaviour.h"

namespace ombrivote::testing {

// Seat 0: a name far wider than its cell, lit; seat 1: a short one, lit;
// seat 2: a short one still waiting.
inline const std::string SeatLongName = "Valentina Costa-Ruiz de la Fuente y Montalb\u00e1n";
inline const std::string SeatShortName = "Ann Lee";
inline const std::string SeatWaitingName = "Bob Ives";

inline ProjectorPicture SeatsPicture()
{
    ProjectorPicture picture;
    picture.registering = true;
    picture.seats = {{SeatLongName, true}, {SeatShortName, true}, {SeatWaitingName, false}};
    return picture;
}

// The columns a seat's text spans and the darkest of its pixels (by the sum
// of the three channels).
struct SeatInk {
    int left = -1;
    int right = -1;
    std::uint32_t darkest = 0xFFFFFF;

    bool Any() const { return left >= 0; }
    int Width() const { return right - left + 1; }
};

// `pixel(x, y)` is 0xRRGGBB.
template <typename Pixel>
SeatInk InkOf(int width, int height, Pixel pixel)
{
    const auto sum = [](std::uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
    SeatInk ink;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const std::uint32_t rgb = pixel(x, y);
            if (rgb == 0xFFFFFF)
                continue;
            if (ink.left < 0)
                ink.left = x;
            ink.right = x;
            if (sum(rgb) < sum(ink.darkest))
                ink.darkest = rgb;
        }
    return ink;
}

// The long name ends within its cell, which it fills; the short one is
// whole (`shortWidth`: its text's width in the seat's font), centred.
inline void ExpectSeatsFit(const SeatInk& long_, const SeatInk& short_, int cellWidth, int shortWidth)
{
    ASSERT_TRUE(long_.Any() && short_.Any());
    EXPECT_GT(long_.left, 0) << "the long name runs past its cell's left edge";
    EXPECT_LT(long_.right, cellWidth - 1) << "the long name runs past its cell's right edge";
    EXPECT_GT(long_.Width(), cellWidth * 3 / 4) << "the long name is cut shorter than its cell";
    EXPECT_NEAR(short_.Width(), shortWidth, 4) << "the short name is not whole";
    EXPECT_NEAR(short_.left + short_.right, cellWidth, 4) << "the short name is not centred";
}

// A lit seat's text black; a waiting one's grey.
inline void ExpectWaitingGreyed(const SeatInk& lit, const SeatInk& waiting)
{
    ASSERT_TRUE(lit.Any() && waiting.Any());
    EXPECT_LT(lit.darkest >> 16 & 0xFF, 0x40u) << std::hex << lit.darkest;
    for (const int shift : {16, 8, 0}) {
        const std::uint32_t channel = waiting.darkest >> shift & 0xFF;
        EXPECT_GE(channel, 0x60u) << "the waiting seat is not greyed: " << std::hex << waiting.darkest;
        EXPECT_LE(channel, 0xC0u) << std::hex << waiting.darkest;
    }
}

}  // namespace ombrivote::testing
