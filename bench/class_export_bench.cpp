// ombrivote-class export --format scores of a lesson of 300 pupils and 40
// questions (target: under 200 ms), and of a large one of 1000 pupils and
// 100 questions: the whole command as the program runs it (the lesson read
// from its file, scored and written as CSV), and the scoring and CSV alone.
// Then `list` of a folder of ten lessons of the first size, beside
// loading each of them whole, which is what list did before it read only
// what it shows. The lesson file is made in the folder given as the
// argument, else in the current folder.
//   class_export_bench [FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "classroom/class_tool.h"
#include "classroom/lesson_exports.h"
#include "console/console_events.h"
#include "lesson/lesson_store.h"
#include "program/remote_id_code.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;
using namespace lesson;

constexpr int Runs = 20;

// No events come to an export.
class QuietConsole final : public console::ConsoleEvents {
public:
    void ProcessPendingEvents() override {}
    void WaitForEvents(double) override {}
    bool StopRequested() const override { return false; }
    bool TakeCountRequest() override { return false; }
};

// Every pupil answering every question (a tenth of them twice), the last
// question of every fourth re-voted; keys on all but every fifth.
bool MakeLessonFile(const fs::path& file, int pupils, int questions)
{
    Lesson lesson;
    lesson.className = "Year 9 Chemistry";
    lesson.started = 1798104600000;
    for (int p = 0; p < pupils; ++p) {
        const std::int32_t remote = 0x200000 + p * 7;
        lesson.roster.push_back({IdCodeText(remote), remote, "Pupil " + std::to_string(p), "S-" + std::to_string(p),
                                 "pupil" + std::to_string(p) + "@school.example"});
    }
    LessonStore::Result created = LessonStore::Create(file, lesson);
    if (!created.store) {
        std::fprintf(stderr, "%s\n", created.error.c_str());
        return false;
    }
    LessonStore& store = *created.store;
    UnixMs now = lesson.started;
    for (int q = 1; q <= questions; ++q) {
        Question question;
        question.number = q;
        question.title = "Question " + std::to_string(q);
        if (q % 5 != 0)
            question.key = AnswerKey::FromMask(static_cast<std::uint8_t>(1u << (q % 5)));
        if (!store.SaveQuestion(question))
            return false;
        const int rounds = q % 4 == 0 ? 2 : 1;
        for (int round = 1; round <= rounds; ++round) {
            if (!store.OpenRound(q, round, now += 1000))
                return false;
            std::vector<VoteRecord> votes;
            for (int p = 0; p < pupils; ++p) {
                const Pupil& pupil = lesson.roster[static_cast<std::size_t>(p)];
                for (int again = 0; again < (p % 10 == 0 ? 2 : 1); ++again)
                    votes.push_back({q,
                                     round,
                                     {now += 10, pupil.remoteID, pupil.idCode,
                                      static_cast<std::int16_t>(1 + (p + q + again + round) % 6)}});
            }
            if (!store.CommitVotes(votes) || !store.CloseRound(q, round, now += 1000)) {
                std::fprintf(stderr, "%s\n", store.Error().c_str());
                return false;
            }
        }
    }
    return store.EndLesson(now);
}

struct Figures {
    double median = 0, worst = 0, best = 0;
};

template <typename Step>
Figures Time(Step step)
{
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back(), ms.front()};
}

// Times the export of a lesson of `pupils` x `questions` made afresh in
// `file`, and prints the figures; false when it failed.
bool TimeExport(const fs::path& file, int pupils, int questions, const ClassSystem& system)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(fs::path(file.string() + suffix));
    if (!MakeLessonFile(file, pupils, questions))
        return false;
    std::istringstream in;
    std::size_t bytes = 0;
    bool failed = false;
    const Figures command = Time([&] {
        const std::vector<std::string> words{"export", file.string(), "--format", "scores"};
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        std::ostringstream out, err;
        failed |= RunClassProgram(arguments, system, in, out, err) != 0;
        bytes = out.str().size();
    });
    std::string error;
    const std::optional<Lesson> lesson = LoadLessonFile(file, error);
    if (failed || !lesson) {
        std::fprintf(stderr, "the export failed %s\n", error.c_str());
        return false;
    }
    const Figures scoring = Time([&] { bytes = std::max(bytes, ScoresCsv(*lesson).size()); });

    std::printf("export --format scores, %d pupils x %d questions (%zu bytes of CSV), %d runs:\n", pupils, questions,
                bytes, Runs);
    std::printf("  the whole command (file read, scored, CSV): median %.1f ms, best %.1f ms, worst %.1f ms%s\n",
                command.median, command.best, command.worst, pupils <= 300 ? " (target: under 200 ms)" : "");
    std::printf("  scoring and CSV alone:                      median %.1f ms, best %.1f ms, worst %.1f ms\n",
                scoring.median, scoring.best, scoring.worst);
    return true;
}

int Run(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    const fs::path file = folder / "class_export_bench.lesson";
    QuietConsole console;
    const ClassSystem system{console, [] { return nullptr; }, [] { return UnixMs{0}; }};
    if (!TimeExport(file, 1000, 100, system) || !TimeExport(file, 300, 40, system))
        return 1;

    std::istringstream in;
    std::string error;
    bool failed = false;
    // `list` of ten lessons of 300 pupils x 40 questions.
    const fs::path lessons = folder / "class_export_bench.lessons";
    fs::remove_all(lessons);
    fs::create_directories(lessons);
    constexpr int Listed = 10;
    for (int k = 0; k < Listed; ++k)
        fs::copy_file(file, lessons / ("lesson-" + std::to_string(k) + ".lesson"));
    std::size_t lines = 0;
    const Figures list = Time([&] {
        const std::vector<std::string> words{"list", lessons.string()};
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        std::ostringstream out, err;
        failed |= RunClassProgram(arguments, system, in, out, err) != 0;
        const std::string listed = out.str();
        lines = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\n'));
    });
    const Figures loads = Time([&] {
        for (int k = 0; k < Listed; ++k)
            failed |= !LoadLessonFile(lessons / ("lesson-" + std::to_string(k) + ".lesson"), error);
    });
    fs::remove_all(lessons);
    if (failed || lines != Listed) {
        std::fprintf(stderr, "list failed (%zu lines) %s\n", lines, error.c_str());
        return 1;
    }
    std::printf("list of %d such lessons, %d runs:\n", Listed, Runs);
    std::printf("  list (what it shows):  median %.1f ms, best %.1f ms, worst %.1f ms\n", list.median, list.best,
                list.worst);
    std::printf("  each lesson loaded:    median %.1f ms, best %.1f ms, worst %.1f ms\n", loads.median, loads.best,
                loads.worst);
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(fs::path(file.string() + suffix));
    return 0;
}

}  // namespace
}  // namespace ombrivote::classroom

int main(int argc, char** argv)
{
    return ombrivote::classroom::Run(argc, argv);
}
