// Filling in a roster file the ID codes of the remotes that the teacher's
// window registered: the text of the new file, made from the old one.
//
// Each registration goes to the first pupil of the roster who has no ID code
// yet and has the same name (student_id and email as well); its ID code cell
// is filled and everything else in the file stays as it was, byte for byte
// (other columns, quoting, line ends). A registration that matches no such
// pupil (a name the teacher typed in) is added as a new line at the end, in
// the roster's columns, separator and line end. The file keeps its
// encoding: UTF-8 with or without a byte order mark as it was, or
// Windows-1252; only a Windows-1252 roster given a name that code page
// cannot hold becomes UTF-8 with a mark, which spreadsheets read as such.
// A registration whose ID code the roster holds already is left out, so that
// saving the same registrations again changes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombrivote::roster {

struct RosterRegistration {
    std::string idCode;  // 8 hex digits, upper case
    std::string name;
    std::string studentID;
    std::string email;
};

struct FilledRoster {
    std::optional<std::string> bytes;  // the new file; nothing when the old one is no roster now
    std::string error;                 // why not: "line 3: ..."
};

FilledRoster FillInIdCodes(std::string_view rosterBytes, std::span<const RosterRegistration> registrations);

}  // namespace ombrivote::roster
