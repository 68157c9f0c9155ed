// A lesson's questions written back as a question file: read again, the
// file gives the questions the lesson was prepared with.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "classroom/prepared_questions.h"
#include "classroom/question_file_writing.h"
#include "classroom/question_files.h"

namespace ombrivote::classroom {
namespace {

// Takes question text through a full circle: ReadQuestions parses it, Lesson turns the result into
// lesson questions, LessonQuestionFile writes them out, and ReadQuestions parses that again. The
// two ends are compared as Asked values, so the written text itself may differ from the source.
// Two further tests cover what Aiken refuses and questions that were given a title or number but
// no options.
struct RoundTrip {
    const char* what;
    const char* file;  // a question file as a teacher keeps it
    const char* name;  // its name, for the kind's hint
    bool aiken;        // Aiken holds every question of it
};

// A row is marked false for Aiken when at least one question has several right letters, none, or
// an empty option; the CSV row's q2 has both the key AB and an empty C.
const RoundTrip RoundTrips[] = {
    {"Aiken with CRLF and a text of two lines",
     "What is 2 + 2?\r\nThink.\r\nA. 3\r\nB. 4\r\nC. 5\r\nANSWER: B\r\n\r\nThe sky is\r\nA) blue\r\nB) green\r\n"
     "ANSWER: A\r\n",
     "q.txt", true},
    {"GIFT with escapes, weights and an empty option",
     "::t::Which are \\{prime\\}? 1\\:2 \\~ \\= \\# \\\\ {\n~%50%2\n~%50%3\n~4\n}\n\n"
     "Pick one {\n=A \\{x\\}\n~\n~C: d\n}\n\n"
     "Only one, and right {~%100%yes}\n",
     "q.gift", false},
    {"GIFT of six options and a poll", "Six {=a ~b ~c ~d ~e ~f}\n\nYour taste? {~sweet ~salty}\n", "q.gift", false},
    {"CSV with points and time limits",
     "question,A,B,C,answer,points,seconds\n\"Line one\nline two\",x,y,z,C,2,30\nq2,\"a, b\",\"=1+1\",,AB,1,\n",
     "q.csv", false},
};

// What a question of the lesson is, as the file gives it.
struct Asked {
    // Points and time limits are not compared, so the CSV row checks that text, options and key
    // survive beside them.
    std::string text;
    std::vector<std::string> options;
    std::string key;
    bool operator==(const Asked&) const = default;
};

std::vector<Asked> AskedOf(const std::vector<lesson::Question>& questions)
{
    std::vector<Asked> asked;
    for (const lesson::Question& question : questions)
        asked.push_back({question.text, question.options, question.key.Text()});
    return asked;
}

std::vector<lesson::Question> Lesson(const QuestionFileResult& read)
{
    std::vector<lesson::Question> questions;
    // The size is read before the push, so numbers run from 1 in file order.
    for (const FileQuestion& question : read.questions)
        questions.push_back(LessonQuestionOf(question, static_cast<int>(questions.size()) + 1));
    return questions;
}

TEST(QuestionFileWriting, ALessonsQuestionsComeBackAsTheyWereImported)
{
    for (const RoundTrip& c : RoundTrips) {
        SCOPED_TRACE(c.what);
        const QuestionFileResult first = ReadQuestions(c.file, c.name);
        ASSERT_EQ(first.error, "");
        ASSERT_TRUE(first.skipped.empty()) << first.skipped[0].why;
        lesson::Lesson lesson;
        lesson.questions = Lesson(first);
        for (const bool gift : {true, false}) {
            SCOPED_TRACE(gift ? "GIFT" : "Aiken");
            // Every row is written as GIFT, but as Aiken only where the row allows it.
            if (!gift && !c.aiken)
                continue;
            const WrittenQuestionFile file = LessonQuestionFile(lesson, gift);
            const std::string& written = file.text;
            EXPECT_TRUE(file.leftOut.empty()) << file.leftOut.front();
            // The name's ending goes with the format just written, as the reader takes the name as
            // a hint.
            const QuestionFileResult again = ReadQuestions(written, gift ? "back.gift" : "back.txt");
            // A failed assertion leaves the whole test, so later rows are not tried.
            ASSERT_EQ(again.error, "") << written;
            EXPECT_EQ(again.format, gift ? QuestionFormat::Gift : QuestionFormat::Aiken);
            EXPECT_TRUE(again.skipped.empty()) << written;
            EXPECT_EQ(AskedOf(Lesson(again)), AskedOf(lesson.questions)) << written;
        }
    }
}

TEST(QuestionFileWriting, AikenLeavesOutWhatItCannotHoldAndNamesIt)
{
    lesson::Lesson lesson;
    // The first three questions each break one Aiken rule: two right letters, no right letter, an
    // empty option. Only the fourth fits.
    lesson.questions =
        Lesson(ReadQuestions("Two {~%50%a ~%50%b ~c}\n\nPoll {~x ~y}\n\nGap {=a ~ ~c}\n\nFine {=a ~b}\n", "q.gift"));
    ASSERT_EQ(lesson.questions.size(), 4u);
    const WrittenQuestionFile written = LessonQuestionFile(lesson, false);
    EXPECT_EQ(written.leftOut,
              (std::vector<std::string>{
                  "question 1 has 2 right letters (AB), which Aiken cannot hold: export it as GIFT",
                  "question 2 has no right letter, which Aiken cannot hold: export it as GIFT",
                  "question 3 has an option without a text, which Aiken cannot hold: export it as GIFT"}));
    // The question left is written without a number, its GIFT options lettered in order and a
    // blank line after its answer.
    EXPECT_EQ(written.text, "Fine\nA. a\nB. b\nANSWER: A\n\n");
}

TEST(QuestionFileWriting, AQuestionTypedOnTheSpotIsWrittenWithItsLetters)
{
    lesson::Lesson lesson;
    // Neither question is given a text or options, so the writer has to supply both.
    lesson.questions.resize(2);
    lesson.questions[0].title = "Typed";
    lesson.questions[0].key = *lesson::AnswerKey::Parse("E");
    // With no title set, the number is what the written text falls back on: "Question 2".
    lesson.questions[1].number = 2;
    const QuestionFileResult back = ReadQuestions(LessonQuestionFile(lesson, true).text, "back.gift");
    ASSERT_EQ(back.questions.size(), 2u);
    EXPECT_EQ(back.questions[0].text, "Typed");
    // The key E needs five letters, A to E; the question without a key gets four.
    EXPECT_EQ(back.questions[0].options, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(back.questions[0].key, "E");
    EXPECT_EQ(back.questions[1].text, "Question 2");
    EXPECT_EQ(back.questions[1].options.size(), 4u);
}

}  // namespace
}  // namespace ombrivote::classroom
