// The lesson so far's refresh for a class of 300 and 40 questions: the
// numbers alone and the window's lines (made again when a vote came), and
// the check the window makes at every other poll while it is shown (200 ms)
// to find that nothing changed; then the pupils' table (made again when a
// vote came) for a class of 30 and for the 300, in the lesson's order and
// by total; median and p99 over 200 runs.
//   lesson_so_far_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lesson/lesson_so_far.h"
#include "program/remote_id_code.h"
#include "tests/support/fake_window.h"
#include "ui/lesson/lesson_so_far_behaviour.h"
#include "ui/lesson/lesson_so_far_layout.h"

namespace ombrivote {
namespace {

using namespace lesson;

constexpr int Pupils = 300;
constexpr int ClassSize = 30;
constexpr int Questions = 40;
constexpr int Runs = 200;

// Every pupil answers every question, a tenth twice; every fourth question
// re-voted, keys on all but every fifth.
Lesson BigLesson(int pupils = Pupils)
{
    Lesson lesson;
    lesson.className = "Year 9 Chemistry";
    for (int p = 0; p < pupils; ++p) {
        const std::int32_t remote = 0x200000 + p * 7;
        lesson.roster.push_back({IdCodeText(remote), remote, "Pupil " + std::to_string(p), "", ""});
    }
    UnixMs now = 0;
    for (int q = 1; q <= Questions; ++q) {
        Question question;
        question.number = q;
        question.title = "Question " + std::to_string(q);
        if (q % 5 != 0)
            question.key = AnswerKey::FromMask(static_cast<std::uint8_t>(1u << (q % 5)));
        for (int r = 1; r <= (q % 4 == 0 ? 2 : 1); ++r) {
            Round round;
            round.number = r;
            round.opened = now;
            for (int p = 0; p < pupils; ++p)
                for (int again = 0; again < (p % 10 == 0 ? 2 : 1); ++again)
                    round.votes.push_back({now += 10, lesson.roster[static_cast<std::size_t>(p)].remoteID,
                                           lesson.roster[static_cast<std::size_t>(p)].idCode,
                                           static_cast<std::int16_t>(1 + (p + q + again + r) % 6)});
            round.closed = now += 1000;
            question.rounds.push_back(std::move(round));
        }
        lesson.questions.push_back(std::move(question));
    }
    return lesson;
}

void Measure(const char* what, const std::function<std::size_t()>& run)
{
    std::vector<double> ms;
    std::size_t sink = 0;
    for (int i = 0; i < Runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        sink += run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s median %.3f ms  p99 %.3f ms  (%zu)\n", what, ms[ms.size() / 2], ms[ms.size() * 99 / 100],
                sink / Runs);
}

}  // namespace
}  // namespace ombrivote

int main()
{
    using namespace ombrivote;
    const lesson::Lesson lesson = BigLesson();
    std::printf("lesson so far: %d pupils, %d questions, %d runs\n", Pupils, Questions, Runs);
    Measure("numbers (LessonSoFar)", [&] { return lesson::LessonSoFar(lesson).size(); });
    Measure("window lines (numbers and text)", [&] { return LessonSoFarBehaviour::QuestionLines(lesson).size(); });
    // The window on the tests' fake window: after its first refresh, a tick
    // without a change.
    testing::FakeWindow view(LessonSoFarLayout());
    LessonSoFarBehaviour window(lesson, view, nullptr);
    window.Show();
    Measure("a refresh tick without a change", [&] {
        window.Timer(lesson_so_far::tmrRefresh);
        return view.Text(lesson_so_far::lblQuestions).size();
    });
    using Order = LessonSoFarBehaviour::PupilOrder;
    const lesson::Lesson lessonOfClass = BigLesson(ClassSize);
    std::printf("pupils' table: %d and %d pupils, %d questions\n", ClassSize, Pupils, Questions);
    Measure("table of 30 (lesson's order)",
            [&] { return LessonSoFarBehaviour::PupilTable(lessonOfClass, Order::Lesson).size(); });
    Measure("table of 30 (by total)",
            [&] { return LessonSoFarBehaviour::PupilTable(lessonOfClass, Order::Total).size(); });
    Measure("table of 300 (by name)", [&] { return LessonSoFarBehaviour::PupilTable(lesson, Order::Name).size(); });
    return 0;
}
