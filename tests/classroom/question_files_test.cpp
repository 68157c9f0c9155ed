// The question files' readers: files as Moodle exports them and as
// teachers type them, each read to its questions and skipped questions.
#include "classroom/question_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/outside_file.h"
#include "tests/support/sized_files.h"

namespace ombrivote::classroom {

// GoogleTest finds a PrintTo by the namespace of its argument's type, so this one and the next
// stand in classroom itself; inside the unnamed namespace below they would not be found. A failed
// comparison of question vectors then shows each question's fields. Points and seconds that are
// not set print as "-", which keeps them apart from a 0.
void PrintTo(const FileQuestion& q, std::ostream* os)
{
    *os << "{line " << q.line << ", text \"" << q.text << "\", options [";
    // The quotes mark off each option, so that blanks at its edges, or an option with nothing in
    // it, still show in a failure.
    for (const std::string& option : q.options)
        *os << '"' << option << "\" ";
    *os << "], key \"" << q.key << "\", group \"" << q.group << "\", points "
        << (q.points ? std::to_string(*q.points) : "-") << ", seconds "
        << (q.seconds ? std::to_string(*q.seconds) : "-") << "}";
}

void PrintTo(const SkippedQuestion& s, std::ostream* os)
{
    *os << "{line " << s.line << ": " << s.why << "}";
}

namespace {

// Builds an expected question with the line first, as the tables read best that way; what a format
// rarely gives (group, points, seconds) comes last and may be left out.
FileQuestion Q(std::size_t line, std::string text, std::vector<std::string> options, std::string key,
               std::string group = {}, std::optional<double> points = {}, std::optional<int> seconds = {})
{
    // The values go in by position, in the order FileQuestion takes them: group moves behind
    // seconds and line goes last. A change to the order of its members has to be followed here.
    return {std::move(text), std::move(options), std::move(key), points, seconds, std::move(group), line};
}

// One input with all that ReadQuestions must make of it, so a new case needs an entry in the table
// and no new test code.
struct FileCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters and digits.
    const char* name;
    std::string text;
    const char* fileName;
    // Checked by itself, because ReadQuestions works the format out from the text and the file
    // name, and a wrong choice should show as such and not only as odd questions.
    QuestionFormat format;
    // In file order. A key is the letters of the right options by position, sorted whatever the
    // file's order: Aiken's "C, B" gives "BC", and GIFT's weights 50, -50 and 50 give "AC", as
    // only the options with a positive weight count. In the CSV case "1,5" points become 1.5 and
    // the time "1:30" becomes 90 seconds.
    std::vector<FileQuestion> questions;
    std::vector<SkippedQuestion> skipped;
};

// Keeps a failure's output to the case's name; the whole input text would otherwise be printed
// with it.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuestionFileRead : public ::testing::TestWithParam<FileCase> {};

// Runs once for each entry of FileCases. The checks are EXPECTs, so one run shows every difference
// of a case at once.
TEST_P(QuestionFileRead, GivesItsQuestionsAndSkipsWithLineAndReason)
{
    const FileCase& c = GetParam();
    const QuestionFileResult read = ReadQuestions(c.text, c.fileName);
    // A skipped question is no error of the file: the cases with skips must leave this empty as
    // well.
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.format, c.format);
    // Compares whole vectors, so a missing, extra or reordered question fails as surely as a wrong
    // field.
    EXPECT_EQ(read.questions, c.questions);
    EXPECT_EQ(read.skipped, c.skipped);
}

// A std::string and not a char pointer, so that the table can write "essay" + NotAToF. It must
// stay above FileCases: objects at namespace scope in one source file are initialised from top to
// bottom.
const std::string NotAToF = ": the remotes answer only A to F";

// clang-format off
const FileCase FileCases[] = {
    {"AikenFromMoodleWithBomCrlfAndBothOptionMarks",
     "\xEF\xBB\xBF\r\nWhat is the capital of France?\r\nA. Berlin\r\nB. Paris\r\nC) Rome\r\nANSWER: B\r\n\r\n\r\n"
     "Which numbers are prime?\r\nPick every one.\r\nA) 4\r\nB) 5\r\nC) 7\r\nANSWER: C, B\r\n",
     "week3.txt", QuestionFormat::Aiken,
     {Q(2, "What is the capital of France?", {"Berlin", "Paris", "Rome"}, "B"),
      Q(9, "Which numbers are prime?\nPick every one.", {"4", "5", "7"}, "BC")},
     {}},
    // Every fault skips its own question only; the next one reads. Aiken's
    // text is literal: a '<' stays.
    {"AikenSkipsWithLinesAndReadsOn",
     "Seven?\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nG. g\nANSWER: A\n"   // 1-9
     "\nNo answer\nA. x\nB. y\n"                                        // 10-13
     "\nKey out of range\nA. x\nB. y\nANSWER: D\n"                      // 14-18
     "Stray line\nA. x\nthis is not B\nB. y\nANSWER: A\n"               // 19-23
     "Is 1 < 2 & 3 <b>?\nA. yes\nB. no\nANSWER: a\n"                    // 24-27
     "Just text\n",                                                     // 28
     "", QuestionFormat::Aiken,
     {Q(24, "Is 1 < 2 & 3 <b>?", {"yes", "no"}, "A")},
     {{1, "7 options, more than the remotes' six (A to F)"},
      {11, "no ANSWER: line after its options"},
      {15, "the answer 'D' is not among its options A to B"},
      {19, "line 21 is neither its option B nor its ANSWER: line"},
      {28, "no options (\"A. text\") and no ANSWER: line"}}},
    {"CsvAsASpreadsheetSavesItWithSemicolonsAndTitlesAsTyped",
     "\"Question\";Option A;B;C;D;Correct answer;Points;Time;Topic;Notes\r\n"
     "\"Which are\r\nfruits?\";apple;carrot;pear;;a c;1,5;1:30;Food;x\r\n"
     ";;;;;;;;;\r\n"
     "Empty options;;;;;A;;;;\r\n"
     "Key beyond;yes;no;;;E;;;;\r\n"
     "Bad points;yes;no;;;A;many;;;\r\n"
     "Bad time;yes;no;;;A;;soon;;\r\n"
     "A poll, no key;one;;three;;;2;45;;\r\n",
     "quiz.csv", QuestionFormat::Csv,
     {Q(2, "Which are\nfruits?", {"apple", "carrot", "pear"}, "AC", "Food", 1.5, 90),
      Q(9, "A poll, no key", {"one", "", "three"}, "", "", 2.0, 45)},
     {{5, "no options in the columns A to F"},
      {6, "the answer 'E' is not among its options A to B"},
      {7, "its points 'many' are not a number"},
      {8, "its seconds 'soon' are no time limit (a number of seconds, or minutes:seconds)"}}},
    {"GiftMultipleChoiceTrueFalseWeightsEscapesAndFormats",
     "// Maths, week 3\n"                                                           // 1
     "$CATEGORY: $course$/top/Maths\n"                                              // 2
     "\n"                                                                           // 3
     "::Sum::What is 2 + 2\\: four or five? {\n  =four#Right!\n  ~five#No\n  ~three\n}\n"  // 4-8
     "\n"                                                                           // 9
     "Which are even? {~%50%two ~%-50%three ~%50%four}\n"                           // 10
     "\n"                                                                           // 11
     "::Earth::The earth is flat.{F}\n"                                             // 12
     "// between questions\n"                                                       // 13
     "\n"                                                                           // 14
     "[html]<p>Pick the <b>noun</b>&amp;more</p><p>second<br>line</p>{=<i>dog</i> ~[plain]<run>}\n"  // 15
     "\n"                                                                           // 16
     "Escapes \\{ \\} \\~ \\= \\# and a\\nbreak {=a\\~b ~c\\=d ~e\\#f}\n"           // 17
     "\n"                                                                           // 18
     "The cat sat on the {~mat =hat ~rat} all day.\n"                               // 19
     "\n"                                                                           // 20
     "$CATEGORY: Science\n"                                                         // 21
     "\n"                                                                           // 22
     "::Boil::[markdown]Water boils at **100 °C**. {TRUE#Yes}\n"                    // 23
     "\n"                                                                           // 24
     "::No text::{T}\n",                                                            // 25
     "bank.gift", QuestionFormat::Gift,
     {Q(4, "What is 2 + 2: four or five?", {"four", "five", "three"}, "A", "Maths"),
      Q(10, "Which are even?", {"two", "three", "four"}, "AC", "Maths"),
      Q(12, "The earth is flat.", {"True", "False"}, "B", "Maths"),
      Q(15, "Pick the noun&more\nsecond\nline", {"dog", "<run>"}, "A", "Maths"),
      Q(17, "Escapes { } ~ = # and a\nbreak", {"a~b", "c=d", "e#f"}, "A", "Maths"),
      Q(19, "The cat sat on the _____ all day.", {"mat", "hat", "rat"}, "B", "Maths"),
      Q(23, "Water boils at **100 °C**.", {"True", "False"}, "A", "Science"),
      Q(25, "No text", {"True", "False"}, "A", "Science")},
     {}},
    {"GiftSkipsWhatTheRemotesCannotAnswer",
     "Capital of France? {=Paris =paris}\n\n"                 // 1
     "Pi to two places? {#3.14:0.005}\n\n"                    // 3
     "Describe your holiday. {}\n\n"                          // 5
     "Match them. {=cat -> animal =rose -> flower ~x}\n\n"     // 7
     "Seven? {=a ~b ~c ~d ~e ~f ~g}\n\n"                      // 9
     "Just a text to read out.\n\n"                           // 11
     "Unclosed {=a ~b\n\n"                                    // 13
     "Two gaps {=a ~b} and {=c ~d}\n\n"                       // 15
     "Still read? {=yes ~no}\n",                              // 17
     "", QuestionFormat::Gift,
     {Q(17, "Still read?", {"yes", "no"}, "A")},
     {{1, "short answer" + NotAToF}, {3, "numerical" + NotAToF}, {5, "essay" + NotAToF},
      {7, "matching" + NotAToF}, {9, "7 options, more than the remotes' six (A to F)"},
      {11, "no answers in { }: a description, not a question"},
      {13, "the { of its answers is not closed by a }"},
      {15, "more than one set of answers in { } (an embedded answers question)"}}},
    {"MoodleXmlAsTheQuestionBankExportsIt",
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<quiz>\r\n"                               // 1-2
     "<!-- question: 0  -->\r\n  <question type=\"category\">\r\n"                                            // 3-4
     "    <category><text>$course$/top/Maths/Fractions</text></category>\r\n  </question>\r\n"             // 5-6
     "  <question type=\"multichoice\">\r\n    <name><text>Half</text></name>\r\n"                          // 7-8
     "    <questiontext format=\"html\"><text><![CDATA[<p>Which is <b>half</b> of 1?</p><p>One only.</p>]]>"
     "</text></questiontext>\r\n"                                                                              // 9
     "    <defaultgrade>2.0000000</defaultgrade>\r\n"                                                          // 10
     "    <answer fraction=\"100\" format=\"html\"><text>&lt;i&gt;0.5&lt;/i&gt;</text>"
     "<feedback format=\"html\"><text>Yes</text></feedback></answer>\r\n"                                    // 11
     "    <answer fraction=\"0\" format=\"html\"><text>0.25</text></answer>\r\n"                               // 12
     "    <answer fraction=\"-50\" format=\"plain_text\"><text>1 &lt; 2</text></answer>\r\n"                   // 13
     "  </question>\r\n"                                                                                      // 14
     "  <question type=\"multichoice\"><questiontext format=\"plain_text\"><text>Both?</text></questiontext>"
     "<answer fraction=\"50\"><text>a</text></answer><answer fraction=\"50\"><text>b</text></answer>"
     "<answer fraction=\"0\"><text>c</text></answer></question>\r\n"                                         // 15
     "  <question type=\"truefalse\"><questiontext format=\"moodle_auto_format\"><text>Flat?</text>"
     "</questiontext><answer fraction=\"0\"><text>true</text></answer>"
     "<answer fraction=\"100\"><text>false</text></answer></question>\r\n"                                   // 16
     "  <question type=\"shortanswer\"><questiontext><text>Capital?</text></questiontext></question>\r\n"    // 17
     "  <question type=\"essay\"/>\r\n  <question type=\"matching\"></question>\r\n"                         // 18-19
     "  <question type=\"description\"></question>\r\n"                                                      // 20
     "  <question type=\"multichoice\"><answer/><answer/><answer/><answer/><answer/><answer/><answer/>"
     "</question>\r\n"                                                                                       // 21
     "</quiz>\r\n",
     "export.xml", QuestionFormat::MoodleXml,
     {Q(7, "Which is half of 1?\nOne only.", {"0.5", "0.25", "1 < 2"}, "A", "Maths/Fractions", 2.0),
      Q(15, "Both?", {"a", "b", "c"}, "AB", "Maths/Fractions"),
      Q(16, "Flat?", {"True", "False"}, "B", "Maths/Fractions")},
     {{17, "short answer" + NotAToF}, {18, "essay" + NotAToF}, {19, "matching" + NotAToF},
      {20, "a description, not a question"}, {21, "7 options, more than the remotes' six (A to F)"}}},
    // A file with as many signs of Aiken as of GIFT: the extension decides.
    {"AsMuchAikenAsGiftNamedGift", "Which set? {=a ~b}\nA. x\nB. y\nANSWER: A\n", "sets.GIFT", QuestionFormat::Gift,
     {Q(1, "Which set? _____ A. x\nB. y\nANSWER: A", {"a", "b"}, "A")}, {}},
    {"AsMuchAikenAsGiftNamedTxt", "Which set? {=a ~b}\nA. x\nB. y\nANSWER: A\n", "sets.txt", QuestionFormat::Aiken,
     {Q(1, "Which set? {=a ~b}", {"x", "y"}, "A")}, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Formats, QuestionFileRead, ::testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text that is refused as a whole, with the one error expected in place of questions.
struct FaultCase {
    const char* name;
    std::string text;
    // Compared in full, so a change to the reader's wording has to be made here too.
    std::string error;
    // Where the fault lies, counted from 1, or 0 when no single line is to blame. The two question
    // columns are at 2 because a blank line precedes the header; the XML that is not closed is at
    // 4, where </quiz> comes while <question> is still open.
    std::size_t line;
};

// Stands in the unnamed namespace because FaultCase does, and is found there through its type.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// A suite of its own, since a TestWithParam suite takes one parameter type.
class QuestionFileFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(QuestionFileFault, IsOneLineWithoutQuestions)
{
    const FaultCase& c = GetParam();
    // Every case gets the same .txt name, also those in CSV and XML, so the errors that speak of
    // CSV or XML show that the contents outweigh the extension.
    const QuestionFileResult read = ReadQuestions(c.text, "questions.txt");
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.errorLine, c.line);
    // An error for the file and questions from it exclude each other.
    EXPECT_TRUE(read.questions.empty());
}

// Shared by the cases whose text shows no sign of any format, and placed above FaultCases so that
// it is initialised first.
const std::string NotAQuestionFile =
    "not a question file: no Aiken \"ANSWER:\" line, no GIFT answers in { }, no "
    "CSV header with a \"question\" column, and no Moodle XML <quiz>";

// Near misses, for the most part: a byte order mark and blanks alone still count as an empty file,
// a { that is never closed is no sign of GIFT, a roster is CSV but has no question column, and a
// <quiz> inside an XML comment does not make a question export.
const FaultCase FaultCases[] = {
    {"Empty", "\xEF\xBB\xBF\r\n  \r\n", "the file is empty", 0},
    {"Roster", "id_code,name\n1A2B3C4D,Ada Lovelace\n", NotAQuestionFile, 0},
    {"Prose", "Dear parents,\nthe trip is on Monday {weather permitting.\n", NotAQuestionFile, 0},
    {"CsvTwoQuestionColumns", "\nquestion,A,B,Question text\nq,a,b,c\n",
     "the header has two question columns: 'question' and 'Question text'", 2},
    {"CsvQuoteNotClosed", "question,A,B,answer\n\"Which,a,b,A\n", "a quoted field is not closed", 2},
    {"XmlNotClosed", "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"essay\">\n</quiz>\n",
     "not well-formed XML: </quiz> closes no <quiz>", 4},
    {"XmlOfAnotherKind", "<?xml version=\"1.0\"?>\n<!-- <quiz> -->\n<svg>\n</svg>\n",
     "an XML file, but not Moodle's question export (its root is <svg>, not <quiz>)", 3},
    {"CsvHeaderOnly", "question,A,B,answer\n", "no questions found in this CSV file", 0},
};

// Gives names such as Files/QuestionFileFault.IsOneLineWithoutQuestions/Empty, by which a single
// case can be run with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Files, QuestionFileFault, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns the reader does not know must not stop the file or vanish silently: they come back as a
// note beside the questions.
TEST(QuestionFileNotes, CsvColumnsNotReadAreNamed)
{
    const QuestionFileResult read = ReadQuestions("question,A,B,answer,Notes,Level\nq,a,b,B,x,y\n");
    // Ends the test here on an error, as notes and questions would then only add noise.
    ASSERT_EQ(read.error, "");
    // One note for all such columns, named as the header types them and in its order.
    EXPECT_EQ(read.notes, std::vector<std::string>{"columns of the header that are not read: 'Notes', 'Level'"});
    // The braces hold a single element on purpose: a comma between two elements would split the
    // macro's arguments, unless the whole expression is put in parentheses.
    EXPECT_EQ(read.questions, std::vector<FileQuestion>{Q(2, "q", {"a", "b"}, "B")});
}

struct HtmlCase {
    const char* html;
    const char* text;
};

// The conversion that question and option texts in HTML rely on, tested directly on small
// fragments.
TEST(PlainTextOfHtml, KeepsParagraphsAndBreaksDecodesEntitiesAndNamesImages)
{
    // Beyond what the test's name says: a '<' followed by a space is text and stays, script and
    // style go with their contents, TeX between $$ is left alone, and runs of white space shrink
    // to one space. A reference that is not decoded stays as typed, so &#233; gives é while
    // &eacute;, &bogus; and &#0; remain. White space written as references is trimmed at the ends
    // too, hence "tab" alone in the last case.
    const HtmlCase cases[] = {
        {"<p>One</p>\n<p>Two<br/>three</p>", "One\nTwo\nthree"},
        {"caf&eacute; &amp; caf&#233; &#x41;&nbsp;B &bogus; &#0;", "caf&eacute; & café A B &bogus; &#0;"},
        {"See <img src=\"a.png\" alt=\"a right angle\"> here", "See a right angle here"},
        {"1 < 2 and <b>bold</b>   and\n spaced", "1 < 2 and bold and spaced"},
        {"<ul><li>first</li><li>second</li></ul>", "first\nsecond"},
        {"x<!-- note --><script>alert(1)</script><style>p{}</style>y", "xy"},
        {"$$x^2$$ <sup>2</sup>", "$$x^2$$ 2"},
        {"<p>&#9;tab&#32;&#10;</p>&nbsp;", "tab"},
    };
    // The fragment is added to the message because all cases share one test and the loop goes on
    // after a failure.
    for (const HtmlCase& c : cases)
        EXPECT_EQ(PlainTextOfHtml(c.html), c.text) << c.html;
}

// testing:: without leading colons is ombrivote::testing here, the project's own helpers;
// GoogleTest's namespace has to be written ::testing in this file.
class QuestionFileOnDisk : public testing::SizedFiles {
protected:
    QuestionFileOnDisk() : SizedFiles("ombrivote-questions-", "Q?\nA. a\nANSWER: A\n", ".txt") {}

    // Puts a file of exactly these bytes into the test's folder and returns its path in the form
    // ReadQuestionFile takes.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = m_dir / name;
        // Binary mode keeps line ends and single bytes as given. The stream is a temporary, closed
        // at the end of this statement, so the file is complete before anyone reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

TEST_F(QuestionFileOnDisk, Windows1252TextIsReadAndSaid)
{
    // The name is UTF-8 (two bytes for é) while the contents have the single byte E9, which is not
    // valid UTF-8 there. A \x escape takes in every hex digit after it, so a letter from a to f
    // right behind \xE9 would need the literal split in two.
    const std::string path = Write("caf\xC3\xA9.txt", "Caf\xE9 ou th\xE9?\nA. caf\xE9\nB. th\xE9\nANSWER: A\n");
    const QuestionFileResult read = ReadQuestionFile(path);
    ASSERT_EQ(read.error, "");
    // The é expected here are UTF-8: the text must come back converted, not with its original
    // bytes.
    EXPECT_EQ(read.questions, std::vector<FileQuestion>{Q(1, "Café ou thé?", {"café", "thé"}, "A")});
    // An ASSERT, because the next line reads notes[0].
    ASSERT_EQ(read.notes.size(), 1u);
    // Looks only for the encoding's name, which leaves the note's wording free.
    EXPECT_NE(read.notes[0].find("Windows-1252"), std::string::npos) << read.notes[0];
}

// Covers failures before the contents are seen (folder, missing file, size) and one after, and
// asks the same form of message from all of them.
TEST_F(QuestionFileOnDisk, UnreadableFileIsOneLineNamingIt)
{
    const std::string folder = (m_dir / "a folder").string();
    std::filesystem::create_directory(folder);
    // Only the path is made; no file is ever written there.
    const std::string missing = (m_dir / "gone.gift").string();
    // One byte over the limit, the smallest size that must be refused. The message below says 16
    // MB in words, so a new value of the constant needs a new text there.
    const std::string large = FileOf(MaxOutsideFileBytes + 1);
    // This file opens and reads without trouble and is refused for its contents, which shows that
    // such an error gets the path added as well.
    const std::string prose = Write("letter.txt", "Dear parents,\nno questions here.\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder, "it is a folder, not a file"},
        {missing, ""},
        {large, "larger than 16 MB, far more than any question bank"},
        {prose, "not a question file"},
    };
    for (const auto& [path, cause] : cases) {
        const QuestionFileResult read = ReadQuestionFile(path);
        EXPECT_TRUE(read.questions.empty());
        // The path must appear whole and in single quotes, even with a space in it as in "a
        // folder".
        EXPECT_NE(read.error.find("'" + path + "'"), std::string::npos) << read.error;
        // A search and not a comparison, since the cause is only a part of the line that also
        // names the file.
        EXPECT_NE(read.error.find(cause), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
}

}  // namespace

}  // namespace ombrivote::classroom
