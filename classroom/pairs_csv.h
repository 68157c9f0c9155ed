// The pairs export: for each question asked again (peer instruction's vote,
// discussion and re-vote), one row per pupil with the answer counted in the
// first round and in the last, for the teacher's own records or a study of
// how the class's answers moved.
#pragma once

#include <string>

#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

// question,title,rounds,name,student_id,id_code,round_1,round_1_time,round_2,round_2_time,key,outcome
// One row per pupil of the roster, then per other voter, for each question
// with two rounds or more; round_2 is the question's last round (rounds
// says how many it had). name and student_id as the scores export gives
// them; id_code is the pseudonym in an anonymous lesson. A round not
// answered leaves its letter and time empty. outcome: "right to right",
// "wrong to right", "right to wrong", "wrong to same", "wrong to other",
// "first round only", "last round only", "no answer"; for a question
// without a key "kept" or "changed".
std::string PairsCsv(const lesson::Lesson& lesson);

}  // namespace ombrivote::classroom
