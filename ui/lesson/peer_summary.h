// The line the teacher's window shows after a question is closed, for peer
// instruction: after the first round the share right and what to do next
// (explain again, let the class discuss and re-vote, or go on); after a
// re-vote how the answers moved from the first round to this one and the
// normalized gain. On the teacher's window only, never on the projector.
#pragma once

#include <string>

#include "lesson/lesson_model.h"

namespace ombrivote {

// Below this share right the question wants explaining again; above the
// upper one the class goes on; between them it is discussed and re-voted.
inline constexpr int ExplainBelowPercent = 30;
inline constexpr int GoOnAbovePercent = 70;

// The line for `question` once its last round is closed; empty for a
// question without a key, still open or not yet asked, or without answers.
std::string PeerSummary(const lesson::Lesson& lesson, const lesson::Question& question);

}  // namespace ombrivote
