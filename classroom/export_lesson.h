// One export of a lesson, for the command line and the teacher's windows
// alike: the rules that every format follows (a grade export needs a lesson
// that is not anonymous; the output never takes the lesson file's place;
// the remotes not on the roster are counted), the export made
// (classroom/lesson_exports.h, a Canvas gradebook filled in) and written
// into an owner-only file, whole or not at all. Each caller words the
// outcome for its reader.
#pragma once

#include <filesystem>
#include <string>

#include "classroom/canvas_gradebook.h"
#include "classroom/export_formats.h"
#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

// The export's text and what came of it, nothing written: for standard
// output when `request.output` is empty. A fault leaves `text` empty.
struct MadeExport {
    ExportOutcome outcome;
    std::string text;
};
MadeExport MakeExport(const lesson::Lesson& lesson, const std::filesystem::path& lessonFile,
                      const ExportRequest& request);

// The export written into `request.output`; `lessonFile` is never written
// over.
ExportOutcome ExportLesson(const lesson::Lesson& lesson, const std::filesystem::path& lessonFile,
                           const ExportRequest& request);

// What a filled Canvas gradebook left out, moved into `outcome` (the
// gradebook's text stays in `filled`).
void TakeCanvasFill(CanvasFillResult& filled, ExportOutcome& outcome);

// The start of the names that the file dialogs offer: the lesson's title
// with what a file name cannot hold replaced ("7B Physics 2026-12-24 09-30").
std::string ExportFileStem(const lesson::Lesson& lesson);

}  // namespace ombrivote::classroom
