// The folder of lesson files: what is in it (the list of lessons), the
// pupils and old lessons taken out of it, where it is and the names its
// files get.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_model.h"
#include "lesson/lesson_store.h"

namespace ombrivote::lesson {

// What `list` shows of one lesson file.
struct LessonSummary {
    std::filesystem::path file;
    std::string className;
    UnixMs started = 0;
    int questions = 0;
    int pupils = 0;  // roster size, or voters seen when run without roster
    bool anonymous = false;
};

struct FolderListing {
    std::vector<LessonSummary> lessons;  // oldest first
    std::vector<std::string> errors;     // one line per file that could not be read
};
// The lesson files (*.lesson) of a folder.
FolderListing ListLessons(const std::filesystem::path& folder);

// Removes from a lesson file the pupil with this ID code or student ID
// (LessonStore::Forget). Refused while another program holds the file.
ForgetResult ForgetPupil(const std::filesystem::path& file, std::string_view idCodeOrStudentID);

struct DeleteResult {
    std::vector<std::filesystem::path> deleted;
    std::vector<std::string> errors;
};
// Deletes the lesson files of a folder whose lesson started more than
// `days` days before `now` (with their -wal and -shm files).
DeleteResult DeleteLessonsOlderThan(const std::filesystem::path& folder, int days, UnixMs now);

// The default folder of lesson files: $XDG_DATA_HOME/ombrivote/lessons
// (~/.local/share/ombrivote/lessons without it) on Linux,
// %LOCALAPPDATA%\Ombrivote\lessons on Windows. Empty when neither the
// variables nor the home folder are known.
std::filesystem::path DefaultLessonFolder();
// Makes the folder (and its parents) readable by its owner only where it
// is new; false with the line in `error`.
bool MakeLessonFolder(const std::filesystem::path& folder, std::string& error);

// "2026-12-24_0930_7b-Physics.lesson": the local date and time of `started`
// and the class name with characters unsafe in file names replaced by '-',
// cut to its first LessonFileClassBytes bytes (at a character's start) so
// that a long name still makes a file name every system takes. A `copy`
// above 1 is the lesson's number among those of that name:
// "2026-12-24_0930_7b-Physics-2.lesson".
inline constexpr std::size_t LessonFileClassBytes = 64;
std::string LessonFileName(UnixMs started, std::string_view className, int copy = 1);

}  // namespace ombrivote::lesson
