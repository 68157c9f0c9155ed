// One printed vote and its two line formats: CSV and JSON Lines.
//
// CSV, with a header line:   time,id_code,answer,code
//   with a roster:           time,id_code,name,answer,code
// JSON Lines, one object each, with the same keys on every line:
//   {"time":"...","id_code":"12ABCD74","name":null,"answer":"A","code":1}
//   "name" is the pupil's name, or null without a roster and for a remote
//   that is not on the roster (in CSV: the text (unknown)).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "roster/roster.h"

namespace ombrivote::votelog {

// The name field of a remote that is not on the roster, in CSV.
using roster::UnknownName;

struct VoteRecord {
    std::string_view time;              // local time, ISO 8601 with milliseconds and offset
    std::string_view idCode;            // 8 characters, as the ID window shows it
    std::int16_t code = 0;              // answer code 1..6
    bool withName = false;              // a roster is in use
    const std::string* name = nullptr;  // the pupil, or null: not on the roster
};

// "A".."F" for answer codes 1..6, as the remotes' keys are marked (the ID
// window shows code 6 as a blank; the vote log writes F); empty for any
// code outside 1..6.
std::string_view AnswerLetter(std::int16_t code);

// The CSV header line, LF included.
std::string_view CsvHeader(bool withName);
// Appends the vote as one line, LF included.
void AppendCsvLine(std::string& out, const VoteRecord& vote);
void AppendJsonLine(std::string& out, const VoteRecord& vote);

}  // namespace ombrivote::votelog
