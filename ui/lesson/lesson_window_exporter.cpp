/*
 * Binds a lesson and its file path into an export callable; the lesson is held by reference and
 * must outlive it.
 */
#include "ui/lesson/lesson_window_exporter.h"

#include <utility>

namespace ombrivote {

LessonExporter LessonWindowExporter(const lesson::Lesson& lesson, std::filesystem::path lessonFile)
{
    return [&lesson, lessonFile = std::move(lessonFile)](const ExportRequest& request) {
        return classroom::ExportLesson(lesson, lessonFile, request);
    };
}

}  // namespace ombrivote
