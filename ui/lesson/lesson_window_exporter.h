// The exporter that ombrivote-class gives its export window: the lesson's
// exports (classroom/export_lesson.h) as the engine holds the lesson, its
// votes committed, into owner-only files written whole or not at all.
#pragma once

#include <filesystem>

#include "classroom/export_lesson.h"
#include "lesson/lesson_model.h"
#include "ui/lesson/lesson_export.h"

namespace ombrivote {

// `lesson` is read at each export; `lessonFile` is never written over.
LessonExporter LessonWindowExporter(const lesson::Lesson& lesson, std::filesystem::path lessonFile);

using classroom::ExportFileStem;

}  // namespace ombrivote
