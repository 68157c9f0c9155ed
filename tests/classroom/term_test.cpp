// A class's lessons read together from a folder of lesson files made by the
// store: pupils matched across the lessons, a lesson without a pupil, a
// damaged lesson named and left out, an anonymous lesson, the days of the
// term, and each of the term's exports read back. Run with TZ=UTC.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classroom/class_tool.h"
#include "classroom/term_exports.h"
#include "console/exit_status.h"
#include "lesson/lesson_term.h"
#include "tests/classroom/read_back.h"
#include "tests/classroom/sample_lesson.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/file_text.h"
#include "tests/votelog/scripted_console.h"

namespace ombrivote::classroom {
namespace {

using namespace lesson;
using testing::CsvRows;
using testing::ReadCsvBack;
using testing::ReadJsonBack;
namespace fs = std::filesystem;

// In milliseconds, like the lessons' start times; the product, 86,400,000, still fits an int
// before it is converted.
constexpr UnixMs Day = 24 * 3600 * 1000;
// 2026-01-05 09:00 UTC.
constexpr UnixMs Monday = 1767603600000;

// A lesson of two questions (B for 2 points, A for 1), each pupil's answers
// as two letters, '-' for none.
Lesson LessonOf(std::string className, UnixMs started, std::vector<std::pair<Pupil, std::string>> pupils,
                bool anonymous = false)
{
    Lesson lesson;
    lesson.className = std::move(className);
    lesson.started = started;
    lesson.anonymous = anonymous;
    // Both questions have a key, so a lesson is worth 2 + 1 = 3 points: "BA" earns 3, "B-" 2, "AA"
    // and "CA" 1 each, and "--" nothing.
    Question q1{1, "", *AnswerKey::Parse("B"), 2, CountingRule::Last, {}};
    Question q2{2, "", *AnswerKey::Parse("A"), 1, CountingRule::Last, {}};
    // The votes below are cast 2 s and 72 s after the start, which falls inside these rounds (1 s
    // to 60 s and 70 s to 120 s).
    q1.rounds = {Round{1, started + 1000, started + 60000, {}}};
    q2.rounds = {Round{1, started + 70000, started + 120000, {}}};
    int remote = 0;
    for (auto& [pupil, answers] : pupils) {
        // The number goes up once for each pupil, not for each answer, so both answers of an
        // anonymous pupil share one pseudonym and two pupils never do.
        std::string voter = anonymous ? "pseudonym-" + std::to_string(++remote) : pupil.idCode;
        // `answers` must hold two characters, as both are read, and each must be '-' or a letter
        // that has a code, since the result of CodeOfLetter is dereferenced unchecked.
        for (std::size_t k = 0; k < 2; ++k)
            if (answers[k] != '-')
                (k == 0 ? q1 : q2)
                    .rounds[0]
                    .votes.push_back({started + 2000 + static_cast<UnixMs>(k) * 70000, anonymous ? 0 : pupil.remoteID,
                                      voter, *CodeOfLetter(answers[k])});
        // The pupil is moved away only here, after the votes have taken the ID code and the remote
        // from it. An anonymous lesson gets no roster, so its pupils serve only to carry their
        // answers.
        if (!anonymous)
            lesson.roster.push_back(std::move(pupil));
    }
    // The questions are copied into the lesson, so this has to come after the last vote is added.
    lesson.questions = {q1, q2};
    return lesson;
}

Pupil P(std::int32_t remote, std::string name, std::string studentID, std::string email)
{
    // The ID code is worked out from the remote, so the votes and the roster entry of a pupil
    // carry the same code.
    return {IdCodeText(remote), remote, std::move(name), std::move(studentID), std::move(email)};
}

// A folder with three readable lessons of one class, a lesson of another class and a damaged one.
// The tests below depend on these dates and answers; changing one changes the points, shares and
// counts they expect.
class TermFolder : public ::testing::Test {
protected:
    // The class is written "7B Physics" in one file and "7b physics" in another, so the tests also
    // show that lessons are gathered whatever the case of the name.
    void SetUp() override
    {
        // Monday: four pupils, one keyed by each of student_id, email and
        // ID code, one who is not in the next lesson.
        Write("monday.lesson", LessonOf("7B Physics", Monday,
                                        {{P(0x100001, "Ann", "S-1", "ann@school.example"), "BA"},
                                         {P(0x100002, "Bo", "", "bo@school.example"), "B-"},
                                         {P(0x100003, "Cy", "", ""), "CA"},
                                         {P(0x100004, "Di", "S-4", ""), "--"}}));
        // A week later: Ann and Bo on other remotes, Bo's email in
        // capitals, Cy on the same remote, Di gone, Eve new.
        Write("next.lesson", LessonOf("7b physics", Monday + 7 * Day,
                                      {{P(0x200001, "Ann Lee", "S-1", ""), "AA"},
                                       {P(0x200002, "Bo", "", "BO@School.Example"), "BA"},
                                       {P(0x100003, "Cy", "", ""), "B-"},
                                       {P(0x200005, "Eve", "S-5", "eve@school.example"), "BA"}}));
        // Two voters give three answers, of which B and A are right and C is wrong; these are the
        // class's figures checked for this lesson.
        Write("anonymous.lesson",
              LessonOf("7B Physics", Monday + 8 * Day, {{P(0, "", "", ""), "BA"}, {P(0, "", "", ""), "C-"}}, true));
        // Ann's remote and student_id again, but in another class: were this lesson not left out,
        // it would add 3 points to her total.
        Write("other.lesson", LessonOf("8A Chemistry", Monday + Day, {{P(0x100001, "Ann", "S-1", ""), "BA"}}));
        // A lesson of the class whose pages past the first are overwritten.
        Write("damaged.lesson", LessonOf("7B Physics", Monday + 2 * Day, {{P(0x100001, "Ann", "S-1", ""), "BA"}}));
        // Opened for reading as well as writing, because a stream opened for writing alone would
        // empty the file first; this way the bytes before position 4096 stay as the store wrote
        // them.
        std::fstream damaged(m_folder / "damaged.lesson", std::ios::binary | std::ios::in | std::ios::out);
        damaged.seekp(4096);
        damaged << std::string(8192, 'x');
    }

    void Write(const std::string& name, const Lesson& lesson)
    {
        // A failed ASSERT returns from this function only, so SetUp goes on to the next file, but
        // gtest then skips the body of the test.
        ASSERT_TRUE(testing::sample::WriteLessonFile(m_folder / name, lesson)) << name;
    }

    testing::LessonFolder m_folder;
};

TEST_F(TermFolder, PupilsAreMatchedByStudentIdEmailOrIdCodeAndADamagedLessonIsNamedAndLeftOut)
{
    const Term term = ReadTerm(m_folder.Path(), "7B PHYSICS");
    // A lesson that cannot be read does not stop the others: it adds one message and no entry in
    // `lessons`.
    ASSERT_EQ(term.errors.size(), 1u);
    EXPECT_NE(term.errors[0].find("damaged.lesson"), std::string::npos) << term.errors[0];

    // The lessons come in the order of their start, not of their file names, which would put
    // anonymous.lesson first.
    ASSERT_EQ(term.lessons.size(), 3u);
    EXPECT_EQ(term.lessons[0].file.filename(), "monday.lesson");
    EXPECT_EQ(term.lessons[1].file.filename(), "next.lesson");
    EXPECT_TRUE(term.lessons[2].anonymous);
    EXPECT_EQ(term.maxPoints, 6);  // the anonymous lesson's points are no one's

    struct Expected {
        std::string name, studentID, email;
        std::vector<int> onRosterPoints;  // -1: not on that lesson's roster
        int total, present;
    };
    // A pupil's details come from the latest lesson that has them: Ann takes the name "Ann Lee"
    // from the second lesson but keeps the email of the first, as the second has none. Ann's total
    // is 3 + 1 = 4, Bo's 2 + 3 = 5 and Cy's 1 + 2 = 3. Di was on Monday's roster but answered
    // nothing, so that lesson gives 0 points and does not count as present.
    const std::vector<Expected> expected = {
        {"Ann Lee", "S-1", "ann@school.example", {3, 1, -1}, 4, 2},
        {"Bo", "", "BO@School.Example", {2, 3, -1}, 5, 2},
        {"Cy", "", "", {1, 2, -1}, 3, 2},
        {"Di", "S-4", "", {0, -1, -1}, 0, 0},
        {"Eve", "S-5", "eve@school.example", {-1, 3, -1}, 3, 1},
    };
    ASSERT_EQ(term.pupils.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const TermPupil& pupil = term.pupils[k];
        SCOPED_TRACE(expected[k].name);
        EXPECT_EQ(pupil.name, expected[k].name);
        EXPECT_EQ(pupil.studentID, expected[k].studentID);
        EXPECT_EQ(pupil.email, expected[k].email);
        // Every pupil has a mark for each lesson of the term, also for those whose roster lacks
        // the pupil, so marks[l] belongs to lessons[l].
        ASSERT_EQ(pupil.marks.size(), 3u);
        for (std::size_t l = 0; l < 3; ++l) {
            EXPECT_EQ(pupil.marks[l].onRoster, expected[k].onRosterPoints[l] >= 0) << l;
            if (pupil.marks[l].onRoster) {
                EXPECT_EQ(pupil.marks[l].points, expected[k].onRosterPoints[l]) << l;
            }
        }
        EXPECT_EQ(pupil.total, expected[k].total);
        EXPECT_EQ(pupil.lessonsPresent, expected[k].present);
    }

    // The class's figures count everyone, the anonymous lesson's voters too.
    const TermLesson& anonymous = term.lessons[2];
    EXPECT_EQ(anonymous.voters, 2);
    EXPECT_EQ(anonymous.answers, 3);
    EXPECT_EQ(anonymous.correct, 2);
    // Monday's roster has four pupils, but Di gave no answer and so is not a voter.
    EXPECT_EQ(term.lessons[0].voters, 3);
    EXPECT_EQ(term.lessons[0].keyed, 2);
}

// Keys are weighed in the order student_id, email, ID code: where both pupils have a stronger key
// and it differs, a weaker one that agrees does not join them. The third case shares a remote
// under two student_ids.
TEST(TermPupils, KeysThatSayTwoPupilsKeepThemApart)
{
    // The same email under two student_ids, the same remote under two
    // emails: two pupils each time.
    const std::vector<std::pair<Pupil, Pupil>> cases = {
        {P(1, "A", "S-1", "a@x.example"), P(2, "A", "S-2", "a@x.example")},
        {P(1, "A", "", "a@x.example"), P(1, "A", "", "b@x.example")},
        {P(1, "A", "S-1", ""), P(1, "A", "S-2", "")},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(first.studentID + first.email + " / " + second.studentID + second.email);
        // BuildTerm takes lessons held in memory, so no files are needed here. Each lesson has one
        // pupil; a wrong match would leave one pupil in the term instead of two.
        const Term term = BuildTerm("7b", {{"a.lesson", LessonOf("7b", Monday, {{first, "BA"}})},
                                           {"b.lesson", LessonOf("7b", Monday + Day, {{second, "BA"}})}});
        EXPECT_EQ(term.pupils.size(), 2u);
    }
}

TEST_F(TermFolder, TheDaysOfTheTermAreInclusive)
{
    struct DaysCase {
        TermDays days;
        std::size_t lessons;
    };
    // The readable lessons of the class fall on 5, 12 and 13 January, and an empty day leaves that
    // end open: from the 6th on there are two, up to the 12th two, from the 14th on none. The
    // first case shows that the last day counts in full, as its lesson starts at 09:00.
    const std::vector<DaysCase> cases = {
        {{"2026-01-05", "2026-01-05"}, 1}, {{"2026-01-06", ""}, 2}, {{"", "2026-01-12"}, 2},
        {{"2026-01-12", "2026-01-13"}, 2}, {{"2026-01-14", ""}, 0},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(c.days.from + ".." + c.days.to);
        EXPECT_EQ(ReadTerm(m_folder.Path(), "7B Physics", c.days).lessons.size(), c.lessons);
    }
}

TEST(TermDays, OnlyDaysOfTheCalendarAreTaken)
{
    // 2024 is a leap year, so it has a 29 February; 2026 is not, and the same day is refused
    // below.
    for (const char* day : {"2024-02-29", "2026-12-31", "1970-01-01"})
        EXPECT_TRUE(IsCalendarDay(day)) << day;
    // Besides days that do not exist, other ways of writing a day are refused: a month of one
    // digit, slashes, no separators, or anything after the day.
    for (const char* day : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-05", "2026/01/05",
                            "20260105", "2026-01-05x", ""})
        EXPECT_FALSE(IsCalendarDay(day)) << day;
}

TEST_F(TermFolder, GradebookAndMoodleHaveAColumnPerLessonWithARoster)
{
    const Term term = ReadTerm(m_folder.Path(), "7B Physics");
    const CsvRows gradebook = ReadCsvBack(TermGradebookCsv(term));
    // The share counts questions, not points: Ann's "AA" earns 1 point of 3 but is right in 1
    // question of 2, so 0.5, and over both lessons 3 of 4 gives 0.75. A question left unanswered
    // counts against the share, as in Bo's "B-". An empty cell means the pupil was not on that
    // lesson's roster, while 0 means on it without a point. The ID code is that of the latest
    // remote, and the anonymous lesson has no column.
    const CsvRows expected = {
        {"name", "student_id", "email", "id_code", "7B Physics 2026-01-05 09:00 points (of 3)",
         "7B Physics 2026-01-05 09:00 share correct", "7b physics 2026-01-12 09:00 points (of 3)",
         "7b physics 2026-01-12 09:00 share correct", "total (of 6)", "share correct", "attended", "lessons"},
        {"Ann Lee", "S-1", "ann@school.example", IdCodeText(0x200001), "3", "1", "1", "0.5", "4", "0.75", "2", "2"},
        {"Bo", "", "BO@School.Example", IdCodeText(0x200002), "2", "0.5", "3", "1", "5", "0.75", "2", "2"},
        {"Cy", "", "", IdCodeText(0x100003), "1", "0.5", "2", "0.5", "3", "0.5", "2", "2"},
        {"Di", "S-4", "", IdCodeText(0x100004), "0", "0", "", "", "0", "0", "0", "1"},
        {"Eve", "S-5", "eve@school.example", IdCodeText(0x200005), "", "", "3", "1", "3", "1", "1", "1"},
    };
    EXPECT_EQ(gradebook, expected);

    const TermMoodleExport moodle = TermMoodleCsv(term);
    EXPECT_EQ(moodle.leftOut, 1);  // Cy: no student_id, no email
    // Di's second cell and Eve's first are empty rather than 0, since they were not on those
    // rosters; Bo, who has no student_id, is kept for the email alone.
    const CsvRows moodleExpected = {
        {"ID number", "Email address", "7B Physics 2026-01-05 09:00", "7b physics 2026-01-12 09:00"},
        {"S-1", "ann@school.example", "3", "1"},
        {"", "BO@School.Example", "2", "3"},
        {"S-4", "", "0", ""},
        {"S-5", "eve@school.example", "", "3"},
    };
    EXPECT_EQ(ReadCsvBack(moodle.csv), moodleExpected);
}

TEST_F(TermFolder, JsonHoldsEveryLessonAndEveryPupilsMarks)
{
    // As the values below show, ReadJsonBack gives one "path=value" string for each value, with
    // list positions counted from 0: "pupils.3" is Di and "lessons.2" the anonymous lesson.
    const std::vector<std::string> values = ReadJsonBack(TermJson(ReadTerm(m_folder.Path(), "7B Physics")));
    for (const char* value :
         {"class=7B Physics", "max_points=6", "lessons.0.file=monday.lesson", "lessons.2.anonymous=true",
          "lessons.2.voters=2", "lessons.2.correct=2", "lessons.1.started=2026-01-12T09:00:00.000+00:00",
          "pupils.3.name=Di", "pupils.3.lessons.1.on_roster=false", "pupils.4.lessons.1.points=3", "pupils.1.total=5",
          "pupils.0.lessons_present=2"})
        EXPECT_NE(std::find(values.begin(), values.end(), value), values.end()) << value;
}

TEST_F(TermFolder, CanvasGradebookGetsAColumnPerLessonAndKeepsEveryOtherByte)
{
    const Term term = ReadTerm(m_folder.Path(), "7B Physics");
    // Ann's row can be matched by its SIS User ID. Bo's has none, so it is matched by the login
    // ID, although the term holds that email in capitals. Zed is not in the term, so the row stays
    // and gets empty cells.
    const std::string gradebook =
        "\"Student\",\"ID\",\"SIS User ID\",\"SIS Login ID\",\"Section\",\"Quiz (11)\"\r\n"
        "\"    Points Possible\",\"\",\"\",\"\",\"\",\"10\"\r\n"
        "\"Lee, Ann\",\"101\",\"S-1\",\"ann@school.example\",\"7B\",\"9\"\r\n"
        "\"Bo\",\"102\",\"\",\"bo@school.example\",\"7B\",\"\"\r\n"
        "\"Zed\",\"103\",\"S-9\",\"zed@school.example\",\"7B\",\"7\"\r\n";
    const std::vector<CanvasGrades> lessons = TermCanvasGrades(term);
    // The anonymous lesson has no pupils to grade, so only two of the three lessons become
    // columns.
    ASSERT_EQ(lessons.size(), 2u);
    const CanvasFillResult filled = FillCanvasGradebook(gradebook, lessons);
    ASSERT_EQ(filled.error, "");
    // The new cells go at the end of each row, and the Points Possible row gets 3 for each lesson.
    // The quotes, the leading blanks and the CR LF ends must come back exactly, as the whole text
    // is compared.
    const std::string expected =
        "\"Student\",\"ID\",\"SIS User ID\",\"SIS Login ID\",\"Section\",\"Quiz (11)\","
        "\"7B Physics 2026-01-05 09:00\",\"7b physics 2026-01-12 09:00\"\r\n"
        "\"    Points Possible\",\"\",\"\",\"\",\"\",\"10\",\"3\",\"3\"\r\n"
        "\"Lee, Ann\",\"101\",\"S-1\",\"ann@school.example\",\"7B\",\"9\",\"3\",\"1\"\r\n"
        "\"Bo\",\"102\",\"\",\"bo@school.example\",\"7B\",\"\",\"2\",\"3\"\r\n"
        "\"Zed\",\"103\",\"S-9\",\"zed@school.example\",\"7B\",\"7\",\"\",\"\"\r\n";
    EXPECT_EQ(filled.text, expected);
    EXPECT_EQ(filled.notInGradebook.size(), 2u);  // Di, Eve (Cy has no key to match)
    EXPECT_EQ(filled.withoutKey, 1u);

    // Filled in again, the columns are there already and nothing changes.
    EXPECT_EQ(FillCanvasGradebook(filled.text, lessons).text, expected);
}

TEST_F(TermFolder, TheCommandWritesAnOwnerOnlyFileAndNamesTheLessonLeftOut)
{
    const fs::path output = m_folder / "term.csv";
    std::ostringstream out, err;
    std::istringstream in;
    testing::ScriptedConsole console;
    const ClassSystem system{console, [] { return nullptr; }, [] { return Monday; }};
    // The last day leaves only Monday's lesson in the output. The damaged lesson is dated two days
    // later, yet it must still be named.
    const std::vector<std::string> words = {"term",     "7B Physics", "--folder", m_folder.Path().string(),
                                            "--format", "gradebook",  "--output", output.string(),
                                            "--to",     "2026-01-05"};
    // These views point into the strings of `words`, which must therefore stay unchanged until the
    // program has run.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    EXPECT_EQ(RunClassProgram(arguments, system, in, out, err), console::ExitStatus::Ok);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("damaged.lesson"), std::string::npos) << err.str();
    const std::string said = err.str();
    // One line in all: the lesson left out is named once and nothing else is said.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    struct stat status {};
    ASSERT_EQ(::stat(output.c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string text = testing::FileText(output);
    // The file starts with a UTF-8 byte order mark of three bytes. It is asserted first, so that
    // the substr(3) below cuts off the mark and nothing of the header.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(ReadCsvBack(text.substr(3)).size(), 5u);  // the header and Monday's four pupils

    // Streams of their own, so that what the first run said cannot satisfy the check on the
    // second.
    std::ostringstream none, noneErr;
    const std::vector<std::string> other = {"term", "9C", "--folder", m_folder.Path().string(), "--format", "json"};
    const std::vector<std::string_view> otherArguments(other.begin(), other.end());
    // A class without lessons is an error even though the folder holds lessons of other classes;
    // it does not give an empty export.
    EXPECT_EQ(RunClassProgram(otherArguments, system, in, none, noneErr), console::ExitStatus::FileError);
    EXPECT_NE(noneErr.str().find("no lessons of the class \"9C\""), std::string::npos) << noneErr.str();
}

}  // namespace
}  // namespace ombrivote::classroom
