// A gradebook exported from Canvas with the lesson's column added or filled
// in: every other byte as it was.
#include <gtest/gtest.h>

#include <string>

#include "classroom/canvas_gradebook.h"

namespace ombrivote::classroom {
namespace {

// Fills gradebooks held in memory with a lesson's points and compares the whole text that comes
// back, so a byte moved outside the lesson's column fails as surely as a wrong grade. Grades()
// supplies the lesson and its pupils; a test changes only the part it is about. Single tests cover
// where the column goes and how its name is recognised, and three parameterised suites cover how
// pupils are matched to rows, which encoding is written, and which files are refused. The matching
// and encoding suites also feed the result back in, because a second fill must find the column
// made by the first and change nothing.
const std::string Lesson = "7B Physics 2026-12-24 09:30";

// The lesson the gradebooks are filled with. A caller passes another column name to test how a
// title is written or recognised; the pupils and their points stay the same.
CanvasGrades Grades(std::string column = Lesson)
{
    CanvasGrades grades;
    grades.column = std::move(column);
    // Goes into the "Points Possible" row of a column that is added. A column already in the
    // gradebook keeps the value it has there, and a gradebook without such a row is not given one.
    grades.pointsPossible = "4";
    // In order: name, student_id, email and points. Points are text and are written as they stand.
    // Sam has no email, so his student_id is his only key, and no SIS User ID below equals it: he
    // is the pupil who is not found.
    grades.pupils = {{"Jane Doe", "S-1001", "jdoe@school.example", "3"},
                     {"Pat O'Brien", "S-1002", "pat@school.example", "1"},
                     {"Sam", "S-9999", "", "2"}};
    return grades;
}

// As Canvas writes it: a byte order mark, CR LF, quoted names and
// sections, the read-only totals, a test student without an ID and a pupil
// in two sections.
const std::string Exported =
    "\xEF\xBB\xBFStudent,ID,SIS User ID,SIS Login ID,Section,Quiz 1 (1001),Current Points,Final Points\r\n"
    "    Points Possible,,,,,10.00,(read only),(read only)\r\n"
    "\"Doe, Jane\",101,S-1001,jdoe,7B,8.00,8.00,8.00\r\n"
    "\"O\"\"Brien,\nPat\",102, S-1002 ,pobrien,\"7B, 7C\",,0.00,0.00\r\n"
    "\"Student, Test\",103,,,7B,,,\r\n"
    "\"Doe, Jane\",101,S-1001,jdoe,7C,8.00,8.00,8.00\r\n";

// The new column goes last, even behind Canvas's totals. Pat's row shows two things the reader
// must cope with: a quoted name that runs over a line end, and an ID with spaces around it, which
// matches S-1002 but is written back with its spaces.
TEST(CanvasGradebook, ANewColumnIsAddedAfterTheLastAndTheRestKeptByteForByte)
{
    const CanvasFillResult filled = FillCanvasGradebook(Exported, Grades());
    // Stops here on a fault: the text is then empty, and the comparisons below would only bury the
    // cause.
    ASSERT_EQ(filled.error, "");
    EXPECT_TRUE(filled.columnAdded);
    // Rows, not pupils: Jane's two section rows and Pat's one.
    EXPECT_EQ(filled.rowsFilled, 3u);
    EXPECT_EQ(filled.notInGradebook, std::vector<std::string>{"Sam (student_id S-9999)"});
    // Pupils, not rows: Jane counts once although two rows got her grade. Both her rows carry the
    // same Canvas ID, 101, so they are one student and not a clash.
    EXPECT_EQ(filled.matchedBy, (std::vector<CanvasMatches>{{"SIS User ID", 2}}));
    // The test student matches no one but still gets an empty cell, which keeps the row as wide as
    // the header.
    EXPECT_EQ(filled.text,
              "\xEF\xBB\xBFStudent,ID,SIS User ID,SIS Login ID,Section,Quiz 1 (1001),Current Points,Final Points,"
              "7B Physics 2026-12-24 09:30\r\n"
              "    Points Possible,,,,,10.00,(read only),(read only),4\r\n"
              "\"Doe, Jane\",101,S-1001,jdoe,7B,8.00,8.00,8.00,3\r\n"
              "\"O\"\"Brien,\nPat\",102, S-1002 ,pobrien,\"7B, 7C\",,0.00,0.00,1\r\n"
              "\"Student, Test\",103,,,7B,,,,\r\n"
              "\"Doe, Jane\",101,S-1001,jdoe,7C,8.00,8.00,8.00,3\r\n");
}

// The keys here stand under "Student ID", which serves as well as "SIS User ID" does elsewhere:
// S-1001 is found there while the ID column holds 101.
TEST(CanvasGradebook, TheLessonsColumnIsFilledInWhereItStands)
{
    // Imported before, Canvas names it with its assignment number; a
    // pupil's row may stop short of it, a row that matches no one keeps
    // what it had.
    const std::string gradebook =
        "Student,ID,Student ID,7B Physics 2026-12-24 09:30 (2002),Quiz 1 (1001)\n"
        "Points Possible,,,4.00,10.00\n"
        "Jane,101,S-1001,2.00,8.00\n"
        "Pat,102,S-1002\n"
        "Kim,104,S-1004,4.00,9.00\n"
        "\n"
        "Lee,105,S-1005,\"1,5\",7.00";
    const CanvasFillResult filled = FillCanvasGradebook(gradebook, Grades());
    ASSERT_EQ(filled.error, "");
    EXPECT_FALSE(filled.columnAdded);
    // Jane, whose 2.00 becomes 3, and Pat, whose row ended before the column. Kim and Lee are not
    // among the lesson's pupils.
    EXPECT_EQ(filled.rowsFilled, 2u);
    // Pat's row grows only as far as the lesson's cell and is not padded out to Quiz 1. The 4.00
    // possible is not rewritten as 4, the blank line stays blank, and the last line still has no
    // line end.
    EXPECT_EQ(filled.text,
              "Student,ID,Student ID,7B Physics 2026-12-24 09:30 (2002),Quiz 1 (1001)\n"
              "Points Possible,,,4.00,10.00\n"
              "Jane,101,S-1001,3,8.00\n"
              "Pat,102,S-1002,1\n"
              "Kim,104,S-1004,4.00,9.00\n"
              "\n"
              "Lee,105,S-1005,\"1,5\",7.00");
}

// The new column is the third, so the cell must become the third field whatever a row's length.
// Appending it to the end of the row would put Jane's 3 under no header and Pat's empty cell under
// SIS User ID.
TEST(CanvasGradebook, ANewCellStandsUnderItsHeaderInRowsLongerOrShorterThanTheHeader)
{
    // Jane's row has a field beyond the header, and Pat's lacks even the key. Bo carries Pat
    // O'Brien's S-1002 and is given his grade, while the row named Pat gets none: the key decides,
    // not the name.
    const std::string gradebook = "Student,SIS User ID\nJane,S-1001,by hand\nPat\nBo,S-1002\n";
    const CanvasFillResult filled = FillCanvasGradebook(gradebook, Grades());
    ASSERT_EQ(filled.error, "");
    EXPECT_EQ(filled.text,
              "Student,SIS User ID,7B Physics 2026-12-24 09:30\nJane,S-1001,3,by hand\nPat,,\nBo,S-1002,1\n");
    // Filled in again, nothing moves.
    EXPECT_EQ(FillCanvasGradebook(filled.text, Grades()).text, filled.text);
}

// A spreadsheet would run a cell that starts with "=" as a formula; a leading apostrophe makes it
// text. The apostrophe goes in first and the CSV quoting around it, so =HYPERLINK("x","y") ends as
// a quoted field with the apostrophe inside and its own quotes doubled.
TEST(CanvasGradebook, AColumnNameLikeAFormulaIsMadeInert)
{
    const std::string gradebook = "Student,SIS User ID\nJane,S-1001";
    const CanvasFillResult filled = FillCanvasGradebook(gradebook, Grades("=HYPERLINK(\"x\",\"y\")"));
    ASSERT_EQ(filled.error, "");
    EXPECT_EQ(filled.text, "Student,SIS User ID,\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"\nJane,S-1001,3");
}

// A title is the lesson's if it equals the name or adds only a number in brackets, as " (2002)"
// does above. Were any title starting with the name accepted, the retake's 5 would be overwritten
// with 3.
TEST(CanvasGradebook, AnotherColumnWhoseNameOnlyStartsLikeTheLessonIsNotIt)
{
    const std::string gradebook = "Student,SIS User ID,7B Physics 2026-12-24 09:30 retake\nJane,S-1001,5\n";
    const CanvasFillResult filled = FillCanvasGradebook(gradebook, Grades());
    ASSERT_EQ(filled.error, "");
    EXPECT_TRUE(filled.columnAdded);
    EXPECT_EQ(filled.text,
              "Student,SIS User ID,7B Physics 2026-12-24 09:30 retake,7B Physics 2026-12-24 09:30\n"
              "Jane,S-1001,5,3\n");
}

// Gradebooks as Canvas exports them and as schools and spreadsheets change
// them, with the pupils of Grades(): Jane Doe (S-1001, jdoe@school.example),
// Pat O'Brien (S-1002, pat@school.example), Sam (S-9999).
struct MatchCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    std::string gradebook;
    std::string filled;
    // Pupils found through each key column, in a fixed order: the SIS Login ID entry comes before
    // the ID entry. A column that found no one has no entry.
    std::vector<CanvasMatches> matchedBy;
    std::vector<std::string> notInGradebook;
    // Pupils whose key stands on the rows of different students. They are graded nowhere and are
    // not repeated in notInGradebook.
    std::vector<std::string> onSeveralRows = {};
    // Last because few cases change it. The cases are filled in by position, so one that does must
    // first give onSeveralRows, if only as {}.
    CanvasGrades grades = Grades();

    // GoogleTest finds this through the argument's type and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasGradebookMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CanvasGradebookMatching, GradesTheRowsOfThePupilsItFindsAndNamesTheRest)
{
    const MatchCase& c = GetParam();
    const CanvasFillResult filled = FillCanvasGradebook(c.gradebook, c.grades);
    ASSERT_EQ(filled.error, "");
    EXPECT_EQ(filled.text, c.filled);
    // The order of the entries counts in this comparison and in the two after it.
    EXPECT_EQ(filled.matchedBy, c.matchedBy);
    EXPECT_EQ(filled.notInGradebook, c.notInGradebook);
    EXPECT_EQ(filled.onSeveralRows, c.onSeveralRows);
    // Filled in again, nothing moves.
    EXPECT_EQ(FillCanvasGradebook(filled.text, c.grades).text, filled.text);
}

// How a pupil is named in the result: the name with the keys the roster has. Sam's email is empty
// and is left out, whereas Pat's text has both.
const std::string Sam = "Sam (student_id S-9999)";
const std::string Pat = "Pat O'Brien (student_id S-1002, email pat@school.example)";

CanvasGrades WithoutSis()
{
    // A school without a student information system: the roster's
    // student_id is Canvas's own number, or there is an email only.
    CanvasGrades grades = Grades();
    // Jane's 101 can only match Canvas's ID column. Pat's address is in capitals to show that
    // logins are compared without regard to case.
    grades.pupils = {{"Jane Doe", "101", "", "3"}, {"Pat O'Brien", "", "PAT@school.example", "1"}};
    return grades;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGradebookMatching,
    ::testing::Values(
        MatchCase{"NoSisUserIdColumn",
                  "Student,ID,SIS Login ID,Section\n"
                  "Points Possible,,,\n"
                  "\"Doe, Jane\",101,JDoe@School.example,7B\n"
                  "\"O'Brien, Pat\",102,pat@school.example,7B\n",
                  "Student,ID,SIS Login ID,Section,7B Physics 2026-12-24 09:30\n"
                  "Points Possible,,,,4\n"
                  "\"Doe, Jane\",101,JDoe@School.example,7B,3\n"
                  "\"O'Brien, Pat\",102,pat@school.example,7B,1\n",
                  {{"SIS Login ID", 2}},
                  {Sam}},
        MatchCase{"EmptySisUserIds",
                  "Student,ID,SIS User ID,SIS Login ID,Section\n"
                  "    Points Possible,,,,\n"
                  "\"Doe, Jane\",101,,jane.doe,7B\n"
                  "\"O'Brien, Pat\",102,,pat@school.example,7B\n"
                  "\"Student, Test\",103,,,7B\n",
                  "Student,ID,SIS User ID,SIS Login ID,Section,7B Physics 2026-12-24 09:30\n"
                  "    Points Possible,,,,,4\n"
                  "\"Doe, Jane\",101,,jane.doe,7B,3\n"
                  "\"O'Brien, Pat\",102,,pat@school.example,7B,1\n"
                  "\"Student, Test\",103,,,7B,\n",
                  {{"SIS Login ID", 1}, {"ID", 1}},
                  {},
                  {},
                  WithoutSis()},
        // As a spreadsheet in a European language saves it: `;`, decimal
        // commas, names quoted for their commas; a new cell holding `;` is
        // quoted, one holding a comma is not.
        MatchCase{"Semicolons",
                  "\xEF\xBB\xBFStudent;ID;SIS User ID;SIS Login ID;Section;Quiz 1 (1001)\r\n"
                  "Points Possible;;;;;10,00\r\n"
                  "\"Doe, Jane\";101;S-1001;jdoe;\"7B; 7C\";8,00\r\n"
                  "\"O'Brien, Pat\";102;S-1002;pat;7B;\r\n",
                  "\xEF\xBB\xBFStudent;ID;SIS User ID;SIS Login ID;Section;Quiz 1 (1001);\"7B; Physics, 2\"\r\n"
                  "Points Possible;;;;;10,00;4\r\n"
                  "\"Doe, Jane\";101;S-1001;jdoe;\"7B; 7C\";8,00;3\r\n"
                  "\"O'Brien, Pat\";102;S-1002;pat;7B;;1\r\n",
                  {{"SIS User ID", 2}},
                  {Sam},
                  {},
                  Grades("7B; Physics, 2")},
        MatchCase{"Tabs",
                  "Student\tID\tSIS User ID\tSIS Login ID\tSection\n"
                  "Points Possible\t\t\t\t\n"
                  "Doe, Jane\t101\tS-1001\tjdoe\t7B\n",
                  "Student\tID\tSIS User ID\tSIS Login ID\tSection\t7B Physics 2026-12-24 09:30\n"
                  "Points Possible\t\t\t\t\t4\n"
                  "Doe, Jane\t101\tS-1001\tjdoe\t7B\t3\n",
                  {{"SIS User ID", 1}},
                  {Pat, Sam}},
        MatchCase{"EveryFieldQuoted",
                  "\"Student\",\"ID\",\"SIS User ID\",\"SIS Login ID\",\"Section\"\n"
                  "\"Points Possible\",\"\",\"\",\"\",\"\"\n"
                  "\"Doe, Jane\",\"101\",\"S-1001\",\"jdoe\",\"7B\"\n"
                  "\"Student, Test\",\"103\",\"\",\"\",\"7B\"\n",
                  "\"Student\",\"ID\",\"SIS User ID\",\"SIS Login ID\",\"Section\",\"7B Physics 2026-12-24 09:30\"\n"
                  "\"Points Possible\",\"\",\"\",\"\",\"\",\"4\"\n"
                  "\"Doe, Jane\",\"101\",\"S-1001\",\"jdoe\",\"7B\",\"3\"\n"
                  "\"Student, Test\",\"103\",\"\",\"\",\"7B\",\"\"\n",
                  {{"SIS User ID", 1}},
                  {Pat, Sam}},
        // Two students of Canvas's with one SIS User ID: neither row is
        // given Jane's grade.
        MatchCase{"OneSisUserIdOnTwoStudents",
                  "Student,ID,SIS User ID,SIS Login ID,Section\n"
                  "\"Doe, Jane\",101,S-1001,jdoe,7B\n"
                  "\"Doe, Janet\",105,S-1001,jtdoe,7C\n"
                  "\"O'Brien, Pat\",102,S-1002,pat,7B\n",
                  "Student,ID,SIS User ID,SIS Login ID,Section,7B Physics 2026-12-24 09:30\n"
                  "\"Doe, Jane\",101,S-1001,jdoe,7B,\n"
                  "\"Doe, Janet\",105,S-1001,jtdoe,7C,\n"
                  "\"O'Brien, Pat\",102,S-1002,pat,7B,1\n",
                  {{"SIS User ID", 1}},
                  {Sam},
                  {"Jane Doe (student_id S-1001, email jdoe@school.example): SIS User ID S-1001 on lines 2 and 3"}},
        // A row whose SIS User ID is another pupil's is not taken by the
        // login; Canvas's ID is not taken on a row with a SIS User ID.
        MatchCase{"TheSisUserIdSaysAnotherPupil",
                  "Student,ID,SIS User ID,SIS Login ID\n"
                  "\"Doe, Jane\",101,S-7777,jdoe@school.example\n"
                  "\"O'Brien, Pat\",S-9999,S-8888,\n",
                  "Student,ID,SIS User ID,SIS Login ID,7B Physics 2026-12-24 09:30\n"
                  "\"Doe, Jane\",101,S-7777,jdoe@school.example,\n"
                  "\"O'Brien, Pat\",S-9999,S-8888,,\n",
                  {},
                  {"Jane Doe (student_id S-1001, email jdoe@school.example)", Pat, Sam}}),
    [](const auto& info) { return std::string(info.param.name); });

// A gradebook saved again by Excel on Windows is Windows-1252 ("CSV" rather
// than "CSV UTF-8"): its titles and keys are matched as the text they
// stand for and the file is written back in its own encoding.
struct EncodingCase {
    const char* name;
    // The column's name in UTF-8, whatever the encoding of the gradebook beside it.
    std::string lesson;
    std::string gradebook;
    std::string filled;
    // The encoding the gradebook was read in, not the one written: it stays true when the result
    // had to become UTF-8.
    bool windows1252;
    // The text that Windows-1252 has no byte for, empty when everything fits.
    std::string notWindows1252 = {};

    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasGradebookEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CanvasGradebookEncoding, KeepsTheFilesEncodingWhereItCan)
{
    const EncodingCase& c = GetParam();
    CanvasGrades grades = Grades(c.lesson);
    // One pupil for each way of matching: Zoë by SIS User ID, Léa by an email that has accents
    // itself, so it matches only once the file's bytes are decoded. Her "1,5" stays bare between
    // semicolons and is quoted between commas.
    grades.pupils = {{"Zoë Brun", "S-1001", "", "3"}, {"Léa Roux", "", "léa@école.example", "1,5"}};
    const CanvasFillResult filled = FillCanvasGradebook(c.gradebook, grades);
    ASSERT_EQ(filled.error, "");
    EXPECT_EQ(filled.text, c.filled);
    EXPECT_EQ(filled.windows1252, c.windows1252);
    EXPECT_EQ(filled.notWindows1252, c.notWindows1252);
    EXPECT_EQ(filled.rowsFilled, 2u);
    EXPECT_EQ(filled.notInGradebook, std::vector<std::string>{});
    // Filled in again, it is found where it was put and nothing changes.
    const CanvasFillResult again = FillCanvasGradebook(filled.text, grades);
    // In the "Test Ω" case this second fill reads UTF-8 where the first read Windows-1252, and
    // must still recognise the title.
    EXPECT_FALSE(again.columnAdded);
    EXPECT_EQ(again.text, filled.text);
}

// The é is written \351 because a hexadecimal escape takes every hex digit after it: \xE9 followed
// by "a" or "c" would be read as one longer number, while an octal escape ends after three digits.
// The \x96 in the second case is the dash of "Contrôle 2 – oral", a byte that Windows-1252 has for
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGradebookEncoding,
    ::testing::Values(
        // "Contrôle 1" in Windows-1252, as Canvas numbered it on import.
        EncodingCase{"Windows1252ColumnFilledIn", "Contrôle 1",
                     "\xC9l\xE8ve;SIS User ID;SIS Login ID;Contr\xF4le 1 (2002)\r\n"
                     "Zo\xEB Brun;S-1001;zbrun;2\r\n"
                     "L\351a Roux;;l\351a@\351cole.example;\r\n",
                     "\xC9l\xE8ve;SIS User ID;SIS Login ID;Contr\xF4le 1 (2002)\r\n"
                     "Zo\xEB Brun;S-1001;zbrun;3\r\n"
                     "L\351a Roux;;l\351a@\351cole.example;1,5\r\n",
                     true},
        EncodingCase{"Windows1252ColumnAdded", "Contrôle 2 – oral",
                     "\xC9l\xE8ve;SIS User ID;SIS Login ID\r\n"
                     "Zo\xEB Brun;S-1001;zbrun\r\n"
                     "L\351a Roux;;l\351a@\351cole.example\r\n",
                     "\xC9l\xE8ve;SIS User ID;SIS Login ID;Contr\xF4le 2 \x96 oral\r\n"
                     "Zo\xEB Brun;S-1001;zbrun;3\r\n"
                     "L\351a Roux;;l\351a@\351cole.example;1,5\r\n",
                     true},
        // A byte order mark before bytes that are not UTF-8 stays.
        EncodingCase{"Windows1252AfterAByteOrderMark", "Contrôle 2",
                     "\xEF\xBB\xBFStudent,SIS User ID,SIS Login ID\nZo\xEB,S-1001,\nL\351a,,l\351a@\351cole.example\n",
                     "\xEF\xBB\xBFStudent,SIS User ID,SIS Login ID,Contr\xF4le 2\nZo\xEB,S-1001,,3\n"
                     "L\351a,,l\351a@\351cole.example,\"1,5\"\n",
                     true},
        EncodingCase{
            "Utf8StaysUtf8", "Contrôle 2", "Student,SIS User ID,SIS Login ID\nZoë,S-1001,\nLéa,,léa@école.example\n",
            "Student,SIS User ID,SIS Login ID,Contrôle 2\nZoë,S-1001,,3\nLéa,,léa@école.example,\"1,5\"\n", false},
        // Ω has no byte in Windows-1252: the whole file becomes UTF-8, with
        // the mark by which Excel reads it so, rather than "Test ?".
        EncodingCase{
            "Windows1252CannotHoldTheLessonsName", "Test Ω",
            "Student,SIS User ID,SIS Login ID\nZo\xEB,S-1001,\nL\351a,,l\351a@\351cole.example\n",
            "\xEF\xBB\xBFStudent,SIS User ID,SIS Login ID,Test Ω\nZoë,S-1001,,3\nLéa,,léa@école.example,\"1,5\"\n",
            true, "Test Ω"}),
    [](const auto& info) { return std::string(info.param.name); });

// Max has neither a student_id nor an email, so there is nothing to look for. He is counted apart
// from Pat and Sam, whose keys were looked for and not found.
TEST(CanvasGradebook, SaysWhoCannotBeMatchedAtAll)
{
    CanvasGrades grades = Grades();
    grades.pupils.push_back({"Max Ng", "", "", "0"});
    const CanvasFillResult filled = FillCanvasGradebook("Student,SIS User ID\nJane,S-1001\n", grades);
    EXPECT_EQ(filled.withoutKey, 1u);
    EXPECT_EQ(filled.notInGradebook, (std::vector<std::string>{Pat, Sam}));
}

struct FaultCase {
    const char* name;
    std::string gradebook;
    std::string error;
    // Counted from 1; 0 when the fault is the file's as a whole.
    std::size_t line;

    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasGradebookFaults : public ::testing::TestWithParam<FaultCase> {};

// A fault leaves no text at all, so a caller cannot write out a half-filled gradebook.
TEST_P(CanvasGradebookFaults, AreNamedWithTheirLine)
{
    const CanvasFillResult filled = FillCanvasGradebook(GetParam().gradebook, Grades());
    EXPECT_EQ(filled.error, GetParam().error);
    EXPECT_EQ(filled.errorLine, GetParam().line);
    EXPECT_EQ(filled.text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGradebookFaults,
    ::testing::Values(
        FaultCase{"Empty", "", "the file is empty", 0}, FaultCase{"BlankLines", "\r\n\n", "the file is empty", 0},
        FaultCase{"NoKeyColumn", "\nStudent,Section,Quiz 1\nJane,7B,4\n",
                  "no \"SIS User ID\", \"SIS Login ID\" or \"ID\" column: not a gradebook exported from Canvas", 2},
        FaultCase{"UnclosedQuote", "Student,SIS User ID\nJane,S-1\n\"Pat,\nS-2\n", "a quoted field is not closed", 3},
        FaultCase{"TextAfterQuote", "Student,SIS User ID\n\"Pat\"x,S-2\n", "text after a closing quote", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote::classroom
