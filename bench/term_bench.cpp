// ombrivote-class term of a class: a term of 40 lessons of 30 pupils and
// 10 questions (target: read and gradebook export under 500 ms), and a
// year of 200 lessons of 300 pupils. Each figure is the median of a few
// runs: the lessons read from their files into the term, and the
// gradebook's CSV made of it. The lesson files are made in a folder below
// the one given as the argument, else below the current folder, and
// removed at the end.
//   term_bench [FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "classroom/report_pages.h"
#include "classroom/term_exports.h"
#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "lesson/lesson_term.h"
#include "program/remote_id_code.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;
using namespace lesson;

// MakeLessons fills a folder with lesson files through LessonStore, and Measure then reads,
// exports and reports that same folder several times, so making the files never counts in a
// figure. Each run takes the Term from ReadTerm and hands it to both TermGradebookCsv and
// TermReport. Failures travel up as false, with the cause on stderr, and main turns them into exit
// code 1. A missed goal is no failure: goals are only printed beside the medians.
constexpr int Questions = 10;
constexpr UnixMs Day = 24 * 3600 * 1000;

// A lesson a day of the class, every pupil answering every question.
bool MakeLessons(const fs::path& folder, int lessons, int pupils)
{
    // Simulated time in a lesson stays far below the Day between starts: with 30 pupils a question
    // takes 30 * 10 + 2 * 1000 = 2300 ms, so ten take 23 s; with 300 pupils they take 50 s.
    for (int l = 0; l < lessons; ++l) {
        Lesson lesson;
        lesson.className = "Year 9 Chemistry";
        lesson.started = 1767603600000 + l * Day;
        for (int p = 0; p < pupils; ++p) {
            // Steps of 7 give each pupil a remote of their own, and the same pupil index gets the
            // same remote in every lesson, so one pupil's lessons can be joined over the term.
            const std::int32_t remote = 0x200000 + p * 7;
            lesson.roster.push_back({IdCodeText(remote), remote, "Pupil " + std::to_string(p), "S-" + std::to_string(p),
                                     "pupil" + std::to_string(p) + "@school.example"});
        }
        LessonStore::Result created = LessonStore::CreateIn(folder, lesson);
        if (!created.store) {
            std::fprintf(stderr, "%s\n", created.error.c_str());
            return false;
        }
        LessonStore& store = *created.store;
        UnixMs now = lesson.started;
        for (int q = 1; q <= Questions; ++q) {
            // The fourth value runs 2, 3, 1, 2 and so on with q, so the questions are not all
            // alike.
            Question question{q, "", *AnswerKey::Parse("B"), 1 + q % 3, CountingRule::Last, {}};
            std::vector<VoteRecord> votes;
            for (int p = 0; p < pupils; ++p) {
                const Pupil& pupil = lesson.roster[static_cast<std::size_t>(p)];
                // The answer stays within 1 to 6 and shifts with pupil, question and lesson: p =
                // 0, q = 1, l = 0 gives 2, and the next pupil gives 3. Each vote's time is 10 ms
                // after the one before.
                votes.push_back(
                    {q, 1, {now += 10, pupil.remoteID, pupil.idCode, static_cast<std::int16_t>(1 + (p + q + l) % 6)}});
            }
            // The order matters: || runs the calls from left to right and stops at the first that
            // fails, so `now` moves on in step with them and Error() is read right after the
            // failing call.
            if (!store.SaveQuestion(question) || !store.OpenRound(q, 1, now += 1000) || !store.CommitVotes(votes)
                || !store.CloseRound(q, 1, now += 1000)) {
                std::fprintf(stderr, "%s\n", store.Error().c_str());
                return false;
            }
        }
        store.Checkpoint();
    }
    return true;
}

// Sorts its own copy, so the caller's runs keep their order. Needs at least one value; for an even
// count it takes the upper of the middle two. Nine runs give index 4, three give index 1.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool Measure(const fs::path& below, const char* what, int lessons, int pupils, int runs, double goalMs,
             double reportGoalMs)
{
    const fs::path folder = below / ("ombrivote-term-bench-" + std::to_string(lessons));
    // Files left by a run that was cut short would otherwise be read as well and upset the lesson
    // count checked below.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const bool made = MakeLessons(folder, lessons, pupils);
    std::vector<double> reads, exports, reports;
    std::size_t bytes = 0, rows = 0, reportBytes = 0, pages = 0;
    // When the lessons could not be made the loop is skipped, not left by a return, so the folder
    // is still removed below.
    for (int run = 0; made && run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // The name is in lower case while MakeLessons writes capitals, so the count below holds
        // only if ReadTerm finds the lessons despite that.
        const Term term = ReadTerm(folder, "year 9 chemistry");
        const auto read = std::chrono::steady_clock::now();
        const std::string csv = TermGradebookCsv(term);
        const auto written = std::chrono::steady_clock::now();
        // The report: its pages made and written into a folder.
        const std::vector<ReportPage> report = TermReport(term);
        // Writing to disk is part of the report's time. The folder lies inside the lessons' own,
        // so later runs read the term with it there.
        const std::string why = WriteReportFolder(folder / "report", report);
        const auto reported = std::chrono::steady_clock::now();
        if (!why.empty()) {
            std::fprintf(stderr, "report: %s\n", why.c_str());
            fs::remove_all(folder);
            return false;
        }
        reports.push_back(std::chrono::duration<double, std::milli>(reported - written).count());
        pages = report.size();
        // Reset for each run, as the loop below adds to it; the other sizes are simply overwritten
        // by the last run.
        reportBytes = 0;
        for (const ReportPage& page : report)
            reportBytes += page.html.size();
        reads.push_back(std::chrono::duration<double, std::milli>(read - start).count());
        exports.push_back(std::chrono::duration<double, std::milli>(written - read).count());
        bytes = csv.size();
        rows = term.pupils.size();
        // Checked after the last clock reading, so it costs the figures nothing. A term read in
        // part would look fast, hence no figures are printed for it.
        if (term.lessons.size() != static_cast<std::size_t>(lessons) || !term.errors.empty()) {
            std::fprintf(stderr, "read %zu lessons of %d\n", term.lessons.size(), lessons);
            fs::remove_all(folder);
            return false;
        }
    }
    fs::remove_all(folder);
    if (!made)
        return false;
    // A sum of two medians, which may come from different runs, not the median of each run's
    // total.
    const double total = Median(reads) + Median(exports);
    std::printf(
        "%s, %d lessons x %d pupils x %d questions: read %.1f ms, gradebook %.1f ms (%zu rows, %zu bytes), "
        "together %.1f ms",
        what, lessons, pupils, Questions, Median(reads), Median(exports), rows, bytes, total);
    if (goalMs > 0)
        std::printf(" (goal: under %.0f ms)", goalMs);
    std::printf("\n%s: report %.1f ms with the read, %.1f ms (%zu pages, %zu bytes, written)", what,
                Median(reads) + Median(reports), Median(reports), pages, reportBytes);
    if (reportGoalMs > 0)
        std::printf(" (goal: under %.0f ms with the read)", reportGoalMs);
    std::printf("\n");
    return true;
}

}  // namespace
}  // namespace ombrivote::classroom

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path below = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    using ombrivote::classroom::Measure;
    // The year is measured only if the term succeeded. Its goals of 0 leave the goal texts out,
    // and three runs keep the larger job short.
    const bool ok = Measure(below, "a term", 40, 30, 9, 500, 2000) && Measure(below, "a year", 200, 300, 3, 0, 0);
    return ok ? 0 : 1;
}
