/*
 * Resolves the lesson folder and a lesson's name to paths on disk. FindLessonFile tries the path
 * as given and asks LessonFolder only for a bare name.
 */
#include "classroom/lesson_lookup.h"

#include <string>

#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "program/path_text.h"

namespace ombrivote::classroom {

namespace fs = std::filesystem;

std::optional<fs::path> LessonFolder(const ClassOptions& options, std::ostream& err)
{
    // Taken as given, without a check that the folder exists.
    if (options.folder)
        return PathOfText(*options.folder);
    fs::path folder = lesson::DefaultLessonFolder();
    if (folder.empty()) {
        err << ProgramName
            << ": no lesson folder: neither the data folder nor the home folder is known; give --folder DIR\n";
        return std::nullopt;
    }
    return folder;
}

std::optional<fs::path> FindLessonFile(const ClassOptions& options, std::ostream& err)
{
    // options.lessonPath must hold a value: it is dereferenced unchecked.
    const fs::path given = PathOfText(*options.lessonPath);
    std::error_code ignored;
    if (fs::exists(given, ignored))
        return given;
    // A path with a folder names that file only.
    if (given.has_parent_path())
        return std::nullopt;
    const std::optional<fs::path> folder = LessonFolder(options, err);
    if (!folder)
        return std::nullopt;
    // The exact name wins over the one with the extension. The extension is appended to the text,
    // not swapped in, so a name like "Test 1.2" keeps its ".2".
    for (fs::path candidate :
         {*folder / given, *folder / PathOfText(Shown(given) + std::string(lesson::LessonFileExtension))})
        if (fs::exists(candidate, ignored))
            return candidate;
    return std::nullopt;
}

}  // namespace ombrivote::classroom
