// Where the commands find their lessons: the lesson folder, and a lesson
// given by its name there or by its path.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "classroom/class_options.h"

namespace ombrivote::classroom {

// The folder of --folder, or the user's lesson folder; nothing, after
// saying why on `err`, when there is none.
std::optional<std::filesystem::path> LessonFolder(const ClassOptions& options, std::ostream& err);

// The lesson of --lesson (or export's LESSON): the file as given when it is
// there, else a lesson of that name in the lesson folder, with or without
// its extension; nothing when it is in neither.
std::optional<std::filesystem::path> FindLessonFile(const ClassOptions& options, std::ostream& err);

}  // namespace ombrivote::classroom
