// Reading a question bank: 1000 questions of four options in each format
// (Aiken, CSV, GIFT with weights and feedback, Moodle XML with HTML texts),
// as a teacher's import reads them.
#include <benchmark/benchmark.h>

#include <string>

#include "classroom/question_files.h"

namespace ombrivote::classroom {
namespace {

// The generators number their questions from 0 to 999, so no two questions in a bank have the same
// text.
constexpr int Questions = 1000;

// Options are marked with both "A." and "B)", so both spellings of the letter are read, and an
// empty line closes each question.
std::string Aiken()
{
    std::string text;
    for (int k = 0; k < Questions; ++k)
        text += "Question " + std::to_string(k) + ": which of these is the right answer?\r\nA. first option\r\n"
                "B) second option\r\nC. third option\r\nD. fourth option\r\nANSWER: B\r\n\r\n";
    return text;
}

// The separator is a semicolon because the points, "1,5", hold an unquoted decimal comma. The
// quoted question text contains a line break, so one record covers two lines and can't be found by
// splitting the text at line ends.
std::string Csv()
{
    std::string text = "question;A;B;C;D;answer;points;seconds;category\r\n";
    for (int k = 0; k < Questions; ++k)
        text += "\"Question " + std::to_string(k)
                + ":\r\nwhich is right?\";first option;second option;third option;fourth option;B;1,5;30;Maths\r\n";
    return text;
}

// The backslashes keep the colon and the braces of "{option}" as text; a bare closing brace would
// end the answer block early. The weights cover a part mark (50), a full one (=) and a negative
// one (-50).
std::string Gift()
{
    std::string text = "// a bank\n$CATEGORY: $course$/top/Maths\n\n";
    for (int k = 0; k < Questions; ++k)
        text += "::Q" + std::to_string(k) + "::[html]<p>Question " + std::to_string(k)
                + "\\: which is <b>right</b>?</p> {\n  ~%50%first option#half\n  =second option#yes\n"
                  "  ~third \\{option\\}\n  ~%-50%fourth option\n}\n\n";
    return text;
}

// The category is a question element too, so the text holds 1001 of them for 1000 questions. HTML
// comes both in CDATA and as escaped entities.
std::string MoodleXml()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n  <question type=\"category\">\n"
        "    <category><text>$course$/top/Maths</text></category>\n  </question>\n";
    for (int k = 0; k < Questions; ++k)
        text += "  <question type=\"multichoice\">\n    <name><text>Q" + std::to_string(k)
                + "</text></name>\n    <questiontext format=\"html\"><text><![CDATA[<p>Question " + std::to_string(k)
                + ": which is <b>right</b>?</p>]]></text></questiontext>\n"
                  "    <defaultgrade>1.0000000</defaultgrade>\n"
                  "    <answer fraction=\"0\" format=\"html\"><text>first option</text></answer>\n"
                  "    <answer fraction=\"100\" format=\"html\"><text>&lt;i&gt;second&lt;/i&gt; option</text>"
                  "<feedback format=\"html\"><text>Yes</text></feedback></answer>\n"
                  "    <answer fraction=\"0\" format=\"html\"><text>third option</text></answer>\n"
                  "    <answer fraction=\"0\" format=\"html\"><text>fourth option</text></answer>\n  </question>\n";
    return text + "</quiz>\n";
}

// The caller builds `text` before the timed loop starts, so only the reading is measured.
void Read(benchmark::State& state, const std::string& text, const char* name)
{
    std::size_t questions = 0;
    for (auto _ : state) {
        const QuestionFileResult read = ReadQuestions(text, name);
        // One skipped question fails the run, so no time is reported for a bank read in part. With
        // `error` empty, `skipped` has an entry here, which front() needs.
        if (!read.error.empty() || !read.skipped.empty()) {
            state.SkipWithError(read.error.empty() ? read.skipped.front().why.c_str() : read.error.c_str());
            return;
        }
        questions = read.questions.size();
        benchmark::DoNotOptimize(questions);
    }
    // Bytes over all iterations, from which the library works out a rate that allows for the
    // formats' different text lengths.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["questions"] = static_cast<double>(questions);
}

void BM_Aiken(benchmark::State& state)
{
    Read(state, Aiken(), "bank.txt");
}
void BM_Csv(benchmark::State& state)
{
    Read(state, Csv(), "bank.csv");
}
void BM_Gift(benchmark::State& state)
{
    Read(state, Gift(), "bank.gift");
}
void BM_MoodleXml(benchmark::State& state)
{
    Read(state, MoodleXml(), "bank.xml");
}

BENCHMARK(BM_Aiken)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoodleXml)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivote::classroom

BENCHMARK_MAIN();
