// What the teacher's windows ask of the program to export a lesson: which
// export, where, and from which Canvas gradebook; and what came of it. The
// program (app/) makes the exporter from the lesson's exports, so that the
// windows stay apart from them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ombrivote {

enum class ExportKind {
    Results,  // one row per question and round
    Scores,   // one row per pupil
    Moodle,   // Moodle's grade import
    Canvas,   // a Canvas gradebook with the lesson's column filled in
};

struct ExportRequest {
    ExportKind kind = ExportKind::Results;
    std::string output;     // the file to write, UTF-8
    std::string gradebook;  // Canvas: the gradebook downloaded from Canvas
};

struct ExportOutcome {
    enum class Fault {
        None,
        Anonymous,           // a grade export of an anonymous lesson: nobody to grade
        IsTheLessonFile,     // the output would replace the lesson file
        GradebookUnread,     // the gradebook cannot be read (cause)
        GradebookNotCanvas,  // it is not a Canvas gradebook (cause, line)
        NotWritten,          // the output cannot be written (cause); nothing of it is left
    };
    Fault fault = Fault::None;
    std::string cause;     // the system's or the reader's words
    std::size_t line = 0;  // GradebookNotCanvas: the line of the fault, or 0
    // Written, but:
    int withoutNumber = 0;                    // Moodle, Canvas: roster pupils with no student_id and no email
    int notOnRoster = 0;                      // Moodle, Canvas: remotes that answered, not graded
    std::vector<std::string> notInGradebook;  // Canvas: the lesson's pupils that no row has, named
    std::vector<std::string> onSeveralRows;   // Canvas: pupils on the rows of several students, not graded
    // Canvas: the gradebook's columns that matched pupils, in the order tried.
    struct Matched {
        std::string column;  // "SIS User ID", "SIS Login ID", "ID"
        int pupils = 0;
    };
    std::vector<Matched> matchedBy;
    // Canvas: the text that the gradebook's Windows-1252 cannot hold, for
    // which it was written in UTF-8; or empty.
    std::string notWindows1252;
};

using LessonExporter = std::function<ExportOutcome(const ExportRequest&)>;

}  // namespace ombrivote
