// The exports of ombrivote-class's windows: the exporter that the export
// window is given, writing the lesson's exports (classroom/lesson_exports.h)
// as the engine holds the lesson, its votes committed, into owner-only
// files that are written whole or not at all.
#pragma once

#include <filesystem>
#include <string>

#include "lesson/lesson_model.h"
#include "ui/lesson_export.h"

namespace ombrivote {

// `lesson` is read at each export; `lessonFile` is never written over.
LessonExporter LessonWindowExporter(const lesson::Lesson& lesson, std::filesystem::path lessonFile);

// The start of the names the file dialogs offer: the lesson's title with
// what a file name cannot hold replaced ("7B Physics 2026-12-24 09-30").
std::string ExportFileStem(const lesson::Lesson& lesson);

}  // namespace ombrivote
