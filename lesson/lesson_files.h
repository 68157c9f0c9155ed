// What the lesson file needs of the operating system: a file made readable
// by its owner only, a lock that keeps a second program off a lesson file,
// the user's folders and local time. One backend file per system.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "lesson/lesson_model.h"

namespace ombrivote::lesson {

// Makes a new, empty file readable and writable by its owner only, in one
// step that fails when the name is taken (by a file, a folder or a link,
// a link to nothing included), so that two programs never take one name.
// The cause in `why` unless Made.
enum class NewFile { Made, Taken, Failed };
NewFile CreateOwnerOnlyFile(const std::filesystem::path& file, std::string& why);

// An exclusive lock on a lesson file, held by this program until the lock
// is destroyed. Independent of SQLite's own locks on the file. A file that
// this process holds locked already counts as held elsewhere.
class FileLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Failed };
    // Null unless `outcome` is Taken; `why` says what failed.
    static std::unique_ptr<FileLock> Take(const std::filesystem::path& file, Outcome& outcome, std::string& why);
    virtual ~FileLock() = default;
};

// The local date and time of `time`.
std::tm LocalTimeOf(UnixMs time);

// The system's text for the error number of the last failed call.
std::string SystemErrorText(int error);

}  // namespace ombrivote::lesson
