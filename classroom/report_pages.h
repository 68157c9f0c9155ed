// Reports a teacher can show, print and hand out: HTML pages that hold
// everything they show (no script, no style sheet, font or image from
// anywhere else), with their charts as inline SVG whose bars and lines
// carry their numbers as text and patterns beside the answers' colours,
// so that a grey print reads as well as the screen.
//
// A term's report is a folder: the class page (index.html), a page per
// pupil, and one page with every pupil's page in turn (handouts.html),
// which prints one A4 sheet per pupil. An anonymous lesson counts in the
// class's figures only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_model.h"
#include "lesson/lesson_term.h"

namespace ombrivote::classroom {

// The comment that every page of a report starts with after its doctype:
// how a later report knows the pages it may write over.
inline constexpr std::string_view ReportMark = "<!-- ombrivote-class report -->";

struct ReportPage {
    std::string name;  // "index.html", "pupil-001.html", "handouts.html"
    std::string html;
};

// The pages of a term's report: the class page first, then the handouts,
// then the pupils' pages in the term's order.
std::vector<ReportPage> TermReport(const lesson::Term& term);

// One lesson's report as one page: each question with its title, chart
// and key, and the pupils' scores when the lesson has a roster.
std::string LessonReportHtml(const lesson::Lesson& lesson);

// Whether `name` is the name of one of a report's pages.
bool IsReportPageName(std::string_view name);

// Writes `pages` into `folder`, made if missing, owner-only; each page
// owner-only and whole or not at all. A folder that holds anything but the
// pages of an earlier report is refused before anything is written, so
// that no file of the teacher's is written over. Returns the cause of a
// failure, or an empty text.
std::string WriteReportFolder(const std::filesystem::path& folder, const std::vector<ReportPage>& pages);

}  // namespace ombrivote::classroom
