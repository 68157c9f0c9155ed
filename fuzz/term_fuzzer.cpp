// The term's reader on a damaged lesson file: the input's bytes are written
// as the one lesson file of a folder, named as a lesson of the class "7b"
// (the corpus holds a lesson file of the demo's base for that class).
//
// Properties:
// - reading never throws nor crashes, and a file left out is named: each
//   error line names its file, and the lessons read and the lines said
//   together are no more than the one file;
// - every pupil has one mark per lesson, the total is the sum of the
//   points of the lessons on whose roster the pupil is, present in no more
//   of them than on their rosters;
// - the gradebook and the JSON of the term are made from whatever was read.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "classroom/term_exports.h"
#include "fuzz/fuzz_check.h"
#include "lesson/lesson_term.h"

namespace fs = std::filesystem;
using namespace ombrivote;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("ombrivote-term-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    const fs::path file = folder / "2026-01-05_0900_7b.lesson";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(fs::path(file) += suffix);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const lesson::Term term = lesson::ReadTerm(folder, "7b");
    FUZZ_CHECK(term.lessons.size() + term.errors.size() <= 1);
    for (const std::string& line : term.errors)
        FUZZ_CHECK(line.find("2026-01-05_0900_7b.lesson") != std::string::npos);
    for (const lesson::TermPupil& pupil : term.pupils) {
        FUZZ_CHECK(pupil.marks.size() == term.lessons.size());
        int total = 0, present = 0, onRoster = 0;
        for (const lesson::TermMark& mark : pupil.marks) {
            total += mark.onRoster ? mark.points : 0;
            present += mark.onRoster && mark.present;
            onRoster += mark.onRoster;
        }
        FUZZ_CHECK(total == pupil.total && present == pupil.lessonsPresent && onRoster == pupil.lessonsOnRoster);
        FUZZ_CHECK(pupil.lessonsPresent <= pupil.lessonsOnRoster);
    }
    const std::string gradebook = classroom::TermGradebookCsv(term);
    const std::string json = classroom::TermJson(term);
    FUZZ_CHECK(!gradebook.empty() && gradebook.back() == '\n');
    FUZZ_CHECK(json.size() >= 2 && json.front() == '{' && json.back() == '\n');
    return 0;
}
