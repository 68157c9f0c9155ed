// What the teacher's windows ask of the program to export a lesson: which
// export, where, and from which Canvas gradebook; and what came of it. The
// formats and what each needs are the exports' list
// (classroom/export_formats.h, types only); the program (app/) gives the
// window the exporter, so that the window stays apart from the exports.
#pragma once

#include <functional>

#include "classroom/export_formats.h"

namespace ombrivote {

using ExportKind = classroom::ExportFormat;
using ExportRequest = classroom::ExportRequest;
using ExportOutcome = classroom::ExportOutcome;

using LessonExporter = std::function<ExportOutcome(const ExportRequest&)>;

}  // namespace ombrivote
