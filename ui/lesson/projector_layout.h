// The projector view of the teacher's window: the question's number, the
// count of answers and the answer chart, full screen, on a white ground,
// every control scaling with the screen. The names of its controls, as its
// layout and behaviour use them.
#pragma once

#include <cstddef>
#include <string_view>

#include "ui/framework/window_layout.h"

namespace ombrivote::projector {

inline constexpr std::string_view lblQuestion = "lblQuestion";
inline constexpr std::string_view lblCount = "lblCount";
inline constexpr std::string_view chtAnswers = "chtAnswers";
// In the chart's place while the chart is hidden: what the class waits for.
inline constexpr std::string_view lblHidden = "lblHidden";
// The question's countdown, large in the top right-hand corner, over the
// end of the question's line (which centres its short text); hidden when
// there is none.
inline constexpr std::string_view lblCountdown = "lblCountdown";
// Registration mode: the class as a grid in the chart's place, one pupil a
// cell, row by row; a pupil whose remote has been pressed is lit.
inline constexpr int SeatColumns = 5;
inline constexpr int SeatRows = 8;
// A name too wide for its cell ends in an ellipsis as the toolkit draws it;
// beyond this many characters, its tick included, it is cut before.
inline constexpr std::size_t SeatCharacters = 100;
// clang-format off
inline constexpr std::string_view Seats[SeatColumns * SeatRows] = {
    "lblSeat1", "lblSeat2", "lblSeat3", "lblSeat4", "lblSeat5", "lblSeat6", "lblSeat7", "lblSeat8", "lblSeat9", "lblSeat10", "lblSeat11", "lblSeat12", "lblSeat13", "lblSeat14", "lblSeat15", "lblSeat16", "lblSeat17", "lblSeat18", "lblSeat19", "lblSeat20", "lblSeat21", "lblSeat22", "lblSeat23", "lblSeat24", "lblSeat25", "lblSeat26", "lblSeat27", "lblSeat28", "lblSeat29", "lblSeat30", "lblSeat31", "lblSeat32", "lblSeat33", "lblSeat34", "lblSeat35", "lblSeat36", "lblSeat37", "lblSeat38", "lblSeat39", "lblSeat40"};
// clang-format on

}  // namespace ombrivote::projector

namespace ombrivote {

// The projector view.
const WindowLayout& ProjectorLayout();

}  // namespace ombrivote
