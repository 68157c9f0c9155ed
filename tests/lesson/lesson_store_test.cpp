// The lesson file: what goes in comes back out, and each bad file or place
// gets its one line, with nothing lost and the file left as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/file_text.h"

namespace ombrivote::lesson {
namespace {

namespace fs = std::filesystem;
using testing::LessonFolder;

Lesson SmallLesson()
{
    Lesson lesson;
    lesson.className = "7b Physics";
    lesson.started = 1'766'570'000'000;
    lesson.roster = {{"12ABCD74", 0x12ABCD, "Ann O'Neil", "S-100", "ann@school.example"},
                     {"0A1B2C3D", 0x0A1B2C, "Bob, \"the\" Builder", "", ""}};
    lesson.revoteScoring = RevoteScoring::LastAnswered;
    return lesson;
}

// Replaces the file's content with exactly these bytes; binary mode keeps Windows from turning
// "\n" into two characters.
void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file behind the program's back.
void Sql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which is how the "other program" case gets its
    // database. A failed ASSERT returns from this helper but does not stop the calling test.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // Closing the last connection to a WAL database moves its pending pages into the main file, so
    // callers can copy or read that file afterwards.
    sqlite3_close(db);
}

// A lesson file with one question of two rounds, votes and a vote between
// questions, closed and with its store let go.
fs::path WrittenLesson(const LessonFolder& folder)
{
    const fs::path file = folder / "lesson.lesson";
    LessonStore::Result made = LessonStore::Create(file, SmallLesson());
    EXPECT_TRUE(made.store) << made.error;
    LessonStore& store = *made.store;
    Question question;
    question.number = 1;
    question.title = "Ohm's law";
    question.key = *AnswerKey::Parse("BD");
    question.points = 2;
    question.rule = CountingRule::First;
    EXPECT_TRUE(store.SaveQuestion(question)) << store.Error();
    EXPECT_TRUE(store.OpenRound(1, 1, 10));
    const std::vector<VoteRecord> votes = {{0, 0, {5, 0x12ABCD, "12ABCD74", 3}},
                                           {1, 1, {11, 0x12ABCD, "12ABCD74", 2}},
                                           {1, 1, {12, 0x0A1B2C, "0A1B2C3D", 6}}};
    EXPECT_TRUE(store.CommitVotes(votes));
    EXPECT_TRUE(store.CloseRound(1, 1, 20));
    EXPECT_TRUE(store.OpenRound(1, 2, 30));
    const std::vector<VoteRecord> more = {{1, 2, {31, 0xFFFFFF, "FFFFFFFF", 4}}};
    EXPECT_TRUE(store.CommitVotes(more));
    EXPECT_TRUE(store.EndLesson(40));
    return file;
}

TEST(LessonStore, WhatIsWrittenLoadsBack)
{
    LessonFolder folder;
    const fs::path file = WrittenLesson(folder);
    std::string error;
    const std::optional<Lesson> lesson = LoadLessonFile(file, error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->className, "7b Physics");
    EXPECT_EQ(lesson->started, 1'766'570'000'000);
    EXPECT_EQ(lesson->ended, 40);
    EXPECT_EQ(lesson->revoteScoring, RevoteScoring::LastAnswered);
    ASSERT_EQ(lesson->roster.size(), 2u);
    EXPECT_EQ(lesson->roster[1].name, "Bob, \"the\" Builder");
    EXPECT_EQ(lesson->roster[0].email, "ann@school.example");
    EXPECT_EQ(lesson->roster[0].studentID, "S-100");
    EXPECT_EQ(lesson->roster[0].remoteID, 0x12ABCD);
    ASSERT_EQ(lesson->questions.size(), 1u);
    const Question& question = lesson->questions[0];
    EXPECT_EQ(question.title, "Ohm's law");
    EXPECT_EQ(question.key.Text(), "BD");
    EXPECT_EQ(question.points, 2);
    EXPECT_EQ(question.rule, CountingRule::First);
    ASSERT_EQ(question.rounds.size(), 2u);
    EXPECT_EQ(question.rounds[0].closed, 20);
    EXPECT_FALSE(question.rounds[1].closed);
    ASSERT_EQ(question.rounds[0].votes.size(), 2u);
    EXPECT_EQ(question.rounds[0].votes[1].voter, "0A1B2C3D");
    EXPECT_EQ(question.rounds[0].votes[1].code, 6);
    ASSERT_EQ(question.rounds[1].votes.size(), 1u);
    EXPECT_EQ(question.rounds[1].votes[0].remoteID, 0xFFFFFF);
    ASSERT_EQ(lesson->betweenQuestions.size(), 1u);
    EXPECT_EQ(lesson->betweenQuestions[0].code, 3);
}

// That the file is its owner's only is checked on Linux, in
// lesson_file_system_linux_test.cpp; on Windows it takes the access rules of
// the user's own folder.
TEST(LessonStore, FileIsInWalMode)
{
    LessonFolder folder;
    // The store is already closed here. WAL mode is recorded in the database file itself, so it
    // can still be seen after the last connection is gone.
    const fs::path file = WrittenLesson(folder);
    // WAL: the header's read and write versions are 2.
    const std::string bytes = testing::FileText(file);
    // Guards the two indexes below, which need at least 20 bytes.
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes[18], 2);
    EXPECT_EQ(bytes[19], 2);
}

TEST(LessonStore, ASecondStoreOnTheSameFileIsRefusedUntilTheFirstIsGone)
{
    // Declared before the stores, so it is destroyed after them.
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    LessonStore::Result first = LessonStore::Create(file, SmallLesson());
    ASSERT_TRUE(first.store) << first.error;
    const LessonStore::Result second = LessonStore::Open(file);
    EXPECT_FALSE(second.store);
    EXPECT_EQ(second.error,
              "cannot open the lesson file '" + file.string() + "': it is open in another ombrivote-class");
    // Reading needs no lock.
    std::string error;
    EXPECT_TRUE(LoadLessonFile(file, error)) << error;
    // Destroying the store gives up the lock, with no separate close call; the next Open then
    // succeeds on the same path.
    first.store.reset();
    EXPECT_TRUE(LessonStore::Open(file).store);
}

TEST(LessonStore, BadFilesAreRefusedWithOneLineAndLeftAsTheyWere)
{
    LessonFolder folder;
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"a text file",
         [&] {
             const fs::path file = folder / "notes.lesson";
             WriteBytes(file, "id_code,name\n12ABCD74,Ann\n");
             return file;
         },
         "it is not a lesson file"},
        {"an empty file",
         [&] {
             const fs::path file = folder / "empty.lesson";
             WriteBytes(file, "");
             return file;
         },
         "it is not a lesson file"},
        {"another program's SQLite file",
         [&] {
             const fs::path file = folder / "other.lesson";
             Sql(file, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
             return file;
         },
         "it is not a lesson file"},
        {"a file of a newer version",
         [&] {
             const fs::path file = WrittenLesson(folder);
             const fs::path newer = folder / "newer.lesson";
             fs::rename(file, newer);
             Sql(newer, "PRAGMA user_version=5");
             return newer;
         },
         "it was written by a newer version of ombrivote-class (file version 5, this one knows up to 4); it is left "
         "as it is"},
        {"a damaged file",
         [&] {
             const fs::path file = WrittenLesson(folder);
             const fs::path damaged = folder / "damaged.lesson";
             fs::rename(file, damaged);
             // The pages past the first scrambled, the header kept.
             std::string bytes = testing::FileText(damaged);
             for (std::size_t at = 4096 + 8; at < bytes.size(); at += 7)
                 bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
             WriteBytes(damaged, bytes);
             return damaged;
         },
         "the file is damaged"},
        {"no file", [&] { return folder / "missing.lesson"; }, "there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = c.make();
        const bool existed = fs::exists(file);
        const std::string before = existed ? testing::FileText(file) : "";
        const LessonStore::Result opened = LessonStore::Open(file);
        EXPECT_FALSE(opened.store);
        const std::string start = "cannot open the lesson file '" + file.string() + "': " + c.cause;
        EXPECT_EQ(opened.error.substr(0, start.size()), start) << opened.error;
        EXPECT_EQ(opened.error.find('\n'), std::string::npos);
        std::string error;
        EXPECT_FALSE(LoadLessonFile(file, error));
        EXPECT_EQ(error.substr(0, start.size()), start) << error;
        EXPECT_EQ(fs::exists(file), existed);
        if (existed) {
            EXPECT_EQ(testing::FileText(file), before);
        }
        EXPECT_FALSE(fs::exists(fs::path(file) += "-wal"));
    }
}

TEST(LessonStore, AnOlderFileIsMigratedAndKeepsItsVotes)
{
    const struct {
        int version;
        const char* sql;        // what makes the file of that version
        RevoteScoring scoring;  // as the file holds it, or the default before the file held it
    } cases[] = {
        // The first version had no attendance threshold in the file, the
        // second not what a re-vote scores, the third no question texts,
        // options or time limits.
        {1,
         "ALTER TABLE lesson DROP COLUMN attendance_percent; ALTER TABLE lesson DROP COLUMN revote_scoring; "
         "PRAGMA user_version=1;",
         RevoteScoring::LastRound},
        {2, "ALTER TABLE lesson DROP COLUMN revote_scoring; PRAGMA user_version=2;", RevoteScoring::LastRound},
        {3, "PRAGMA user_version=3;", RevoteScoring::LastAnswered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        LessonFolder folder;
        const fs::path file = WrittenLesson(folder);
        Sql(file,
            "ALTER TABLE lesson DROP COLUMN default_seconds; ALTER TABLE question DROP COLUMN text; "
            "ALTER TABLE question DROP COLUMN options; ALTER TABLE question DROP COLUMN option_a; "
            "ALTER TABLE question DROP COLUMN option_b; ALTER TABLE question DROP COLUMN option_c; "
            "ALTER TABLE question DROP COLUMN option_d; ALTER TABLE question DROP COLUMN option_e; "
            "ALTER TABLE question DROP COLUMN option_f; ALTER TABLE question DROP COLUMN seconds;");
        Sql(file, c.sql);
        std::string error;
        std::optional<Lesson> old = LoadLessonFile(file, error);
        ASSERT_TRUE(old) << error;
        EXPECT_EQ(old->attendancePercent, 50);
        EXPECT_EQ(old->revoteScoring, c.scoring);
        EXPECT_EQ(old->questions.at(0).title, "Ohm's law");
        EXPECT_TRUE(old->questions.at(0).options.empty());

        LessonStore::Result opened = LessonStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        const std::optional<Lesson> lesson = opened.store->Load();
        ASSERT_TRUE(lesson) << opened.store->Error();
        EXPECT_EQ(lesson->attendancePercent, 50);
        EXPECT_EQ(lesson->revoteScoring, c.scoring);
        EXPECT_EQ(lesson->questions.at(0).rounds.at(0).votes.size(), 2u);
        opened.store.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), SchemaVersion);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
}

// A lesson file as version 3 of this program made it, by its own
// statements: one question typed on the spot, asked in one round.
const char* const VersionThreeFile = R"sql(
CREATE TABLE lesson (id INTEGER PRIMARY KEY CHECK (id = 1), class_name TEXT NOT NULL, started INTEGER NOT NULL,
  ended INTEGER, anonymous INTEGER NOT NULL, attendance_percent INTEGER NOT NULL DEFAULT 50,
  revote_scoring TEXT NOT NULL DEFAULT 'last round');
CREATE TABLE pupil (position INTEGER PRIMARY KEY, id_code TEXT NOT NULL, remote_id INTEGER NOT NULL,
  name TEXT NOT NULL, student_id TEXT NOT NULL, email TEXT NOT NULL);
CREATE TABLE question (number INTEGER PRIMARY KEY, title TEXT NOT NULL, answer_key INTEGER NOT NULL,
  points INTEGER NOT NULL, rule TEXT NOT NULL);
CREATE TABLE round (question INTEGER NOT NULL, number INTEGER NOT NULL, opened INTEGER NOT NULL, closed INTEGER,
  PRIMARY KEY (question, number));
CREATE TABLE vote (seq INTEGER PRIMARY KEY, question INTEGER NOT NULL, round INTEGER NOT NULL,
  time INTEGER NOT NULL, remote_id INTEGER NOT NULL, voter TEXT NOT NULL, code INTEGER NOT NULL);
INSERT INTO lesson VALUES (1, '8A', 1000, NULL, 0, 60, 'last answered');
INSERT INTO question VALUES (1, 'Typed', 2, 3, 'first');
INSERT INTO round VALUES (1, 1, 1100, 1200);
INSERT INTO vote (question, round, time, remote_id, voter, code) VALUES (1, 1, 1150, 74565, '012345AB', 2);
PRAGMA application_id=1330463308;
PRAGMA user_version=3;
)sql";

TEST(LessonStore, AVersionThreeFileGainsTextsOptionsAndTimeLimits)
{
    LessonFolder folder;
    const fs::path file = folder / "old.lesson";
    Sql(file, VersionThreeFile);
    LessonStore::Result opened = LessonStore::Open(file);
    ASSERT_TRUE(opened.store) << opened.error;
    std::optional<Lesson> lesson = opened.store->Load();
    ASSERT_TRUE(lesson) << opened.store->Error();
    EXPECT_EQ(lesson->attendancePercent, 60);
    EXPECT_FALSE(lesson->defaultSeconds);
    ASSERT_EQ(lesson->questions.size(), 1u);
    Question question = lesson->questions[0];
    EXPECT_EQ(question.title, "Typed");
    EXPECT_EQ(question.key.Text(), "B");
    EXPECT_EQ(question.points, 3);
    EXPECT_EQ(question.text, "");
    EXPECT_TRUE(question.options.empty());
    EXPECT_FALSE(question.seconds);
    EXPECT_EQ(question.rounds.at(0).votes.size(), 1u);
    // The new columns take what the lesson gives them.
    question.text = "Two\nlines";
    question.options = {"", "b"};
    question.seconds = 20;
    EXPECT_TRUE(opened.store->SaveQuestion(question)) << opened.store->Error();
    opened.store.reset();
    std::string error;
    lesson = LoadLessonFile(file, error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->questions.at(0).text, "Two\nlines");
    EXPECT_EQ(lesson->questions.at(0).options, (std::vector<std::string>{"", "b"}));
    EXPECT_EQ(lesson->questions.at(0).seconds, 20);
}

TEST(LessonStore, PreparedQuestionsAreKeptWithTheirTextsOptionsAndTimeLimits)
{
    LessonFolder folder;
    Lesson lesson = SmallLesson();
    lesson.defaultSeconds = 90;
    Question first;
    first.number = 1;
    first.title = "Ohm's law";
    first.text = "Ohm's law\r\nsays \"U = R I\"\n\nthen";
    first.options = {"yes", "", "no", "=1+1", "", "sixth"};
    first.key = *AnswerKey::Parse("AC");
    first.seconds = 3600;
    Question second;
    second.number = 2;
    second.options = {"only A"};
    lesson.questions = {first, second};
    LessonStore::Result made = LessonStore::Create(folder / "prepared.lesson", lesson);
    ASSERT_TRUE(made.store) << made.error;
    made.store.reset();
    std::string error;
    const std::optional<Lesson> back = LoadLessonFile(folder / "prepared.lesson", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->defaultSeconds, 90);
    ASSERT_EQ(back->questions.size(), 2u);
    first.text = "Ohm's law\nsays \"U = R I\"\n\nthen";  // CR LF kept as a line end
    for (std::size_t k = 0; k < 2; ++k) {
        const Question& want = k == 0 ? first : second;
        const Question& got = back->questions[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(got.number, want.number);
        EXPECT_EQ(got.title, want.title);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.options, want.options);
        EXPECT_EQ(got.key, want.key);
        EXPECT_EQ(got.seconds, want.seconds);
        EXPECT_TRUE(got.rounds.empty());
    }
}

TEST(LessonStore, CreateRefusesAFileThatExists)
{
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    // The content is no lesson at all, yet the expected cause is that the file exists: Create goes
    // by existence, not by what is inside.
    WriteBytes(file, "keep me");
    const LessonStore::Result made = LessonStore::Create(file, SmallLesson());
    EXPECT_FALSE(made.store);
    EXPECT_EQ(made.error, "cannot create the lesson file '" + file.string() + "': it exists already");
    EXPECT_EQ(testing::FileText(file), "keep me");
}

// SQLite reads past a -wal whose header is damaged and past a column it
// does not find, and said "it is not a lesson file" or "no such column".
// Both are damage to the lesson file, and the file is left as it is.
TEST(LessonStore, ADamagedWalHeaderOrSchemaIsSaidToBeDamaged)
{
    LessonFolder folder;
    const std::string walDamaged = "cannot open the lesson file '%': the file is damaged (the header of its -wal file)";
    const std::string schemaDamaged =
        "cannot read the lesson file '%': the file is damaged (its tables are not a lesson file's)";
    struct Case {
        const char* what;
        std::size_t walByte;   // flipped in the -wal of a running lesson's copy
        const char* schemaAt;  // or the byte at this text of the schema
        std::string error;     // % for the file; empty when it reads whole
    };
    const std::vector<Case> cases = {
        {"the -wal whole", 0, nullptr, ""},
        {"the -wal's magic number", 1, nullptr, walDamaged},
        {"a salt of the -wal (its checksum fails)", 17, nullptr, walDamaged},
        {"a column's name in the schema", 0, "ended INTEGER", schemaDamaged},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / ("copy" + std::to_string(++n) + ".lesson");
        if (c.schemaAt) {
            fs::rename(WrittenLesson(folder), file);
            std::string bytes = testing::FileText(file);
            const std::size_t at = bytes.find(c.schemaAt);
            ASSERT_NE(at, std::string::npos);
            bytes[at] = 'x';
            WriteBytes(file, bytes);
        } else {
            // A lesson whose votes are in its -wal only: copied while its
            // program runs it.
            const fs::path running = folder / ("running" + std::to_string(n) + ".lesson");
            LessonStore::Result made = LessonStore::Create(running, SmallLesson());
            ASSERT_TRUE(made.store) << made.error;
            const std::vector<VoteRecord> votes = {{0, 0, {5, 0x12ABCD, "12ABCD74", 3}}};
            ASSERT_TRUE(made.store->CommitVotes(votes));
            fs::copy_file(running, file);
            std::string wal = testing::FileText(fs::path(running) += "-wal");
            ASSERT_GT(wal.size(), 32u);
            if (c.walByte > 0)
                wal[c.walByte - 1] = static_cast<char>(wal[c.walByte - 1] ^ 0x10);
            WriteBytes(fs::path(file) += "-wal", wal);
        }
        const std::string before = testing::FileText(file);
        const std::string walBefore = testing::FileText(fs::path(file) += "-wal");
        std::string error;
        const std::optional<Lesson> read = LoadLessonFile(file, error);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(read->betweenQuestions.size(), 1u) << "the vote in the -wal";
            continue;
        }
        std::string expected = c.error;
        expected.replace(expected.find('%'), 1, file.string());
        EXPECT_FALSE(read);
        EXPECT_EQ(error, expected);
        // Going on with it is refused alike, and changes nothing.
        LessonStore::Result opened = LessonStore::Open(file);
        if (opened.store) {
            EXPECT_FALSE(opened.store->Load());
            EXPECT_EQ(opened.store->Error(), expected);
        } else {
            EXPECT_EQ(opened.error, expected);
        }
        opened.store.reset();
        EXPECT_EQ(testing::FileText(file), before);
        EXPECT_EQ(testing::FileText(fs::path(file) += "-wal"), walBefore);
    }
}

TEST(LessonStore, AnAnonymousLessonKeepsNoNames)
{
    LessonFolder folder;
    const fs::path file = folder / "anonymous.lesson";
    Lesson lesson = SmallLesson();
    lesson.anonymous = true;
    // The temporary Result ends with this statement and takes the store with it, so the file is
    // closed before its bytes are read.
    ASSERT_TRUE(LessonStore::Create(file, lesson).store);
    // In WAL mode committed pages can sit in the -wal file before they reach the main one, so both
    // are searched. Raw bytes are compared because a name could linger in unused space where no
    // query would show it.
    const std::string bytes = testing::FileText(file) + testing::FileText(fs::path(file) += "-wal");
    EXPECT_EQ(bytes.find("Ann O'Neil"), std::string::npos);
    EXPECT_EQ(bytes.find("12ABCD74"), std::string::npos);
    std::string error;
    const std::optional<Lesson> loaded = LoadLessonFile(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(loaded->anonymous);
    EXPECT_TRUE(loaded->roster.empty());
}

TEST(LessonStore, ForgettingAPupilErasesNameAndVotesFromTheFile)
{
    // A pupil is found by ID code in either letter case or by student ID; both keys for Ann remove
    // 1 pupil and 2 votes, the one between questions and the one in round 1. FFFFFFFF is on no
    // roster but loses its 1 vote. A key that matches nothing is still a success, with both counts
    // 0.
    const struct {
        const char* key;
        int pupils;
        int votes;
    } cases[] = {{"12abcd74", 1, 2}, {"S-100", 1, 2}, {"FFFFFFFF", 0, 1}, {"00000000", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new folder per case, since forgetting changes the file and the next case needs all
        // votes back.
        LessonFolder folder;
        const fs::path file = WrittenLesson(folder);
        const ForgetResult result = ForgetPupil(file, c.key);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.pupils, c.pupils);
        EXPECT_EQ(result.votes, c.votes);
        std::string error;
        const std::optional<Lesson> lesson = LoadLessonFile(file, error);
        ASSERT_TRUE(lesson) << error;
        EXPECT_EQ(lesson->roster.size(), 2u - static_cast<std::size_t>(c.pupils));
        // For the last two keys Ann stays on the roster, so her name must still be in the file and
        // is not searched for.
        if (c.pupils > 0) {
            const std::string bytes = testing::FileText(file) + testing::FileText(fs::path(file) += "-wal");
            EXPECT_EQ(bytes.find("Ann O'Neil"), std::string::npos);
            EXPECT_EQ(bytes.find("ann@school.example"), std::string::npos);
            // The vote between questions was Ann's too.
            EXPECT_TRUE(lesson->betweenQuestions.empty());
        }
    }
}

// After a pupil is forgotten the rows' positions have a gap: a remote
// registered later lands on its own pupil, not on the one after the gap,
// and a pupil typed in is added after the last.
TEST(LessonStore, APupilSavedAfterAForgetLandsOnItsOwnRow)
{
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    Lesson lesson = SmallLesson();
    // Cleo has no remote yet: an empty ID code and remote 0, to be filled in by SavePupil.
    lesson.roster.push_back({"", 0, "Cleo", "S-300", ""});
    ASSERT_TRUE(LessonStore::Create(file, lesson).store);
    // Ann was the first of three, so Bob and Cleo now read back at indexes 0 and 1 while their
    // rows keep the later positions. Using the index as a row position would hit the wrong row.
    ASSERT_TRUE(ForgetPupil(file, "12ABCD74").ok);
    {
        LessonStore::Result reopened = LessonStore::Open(file);
        ASSERT_TRUE(reopened.store) << reopened.error;
        // As the lesson reads back now: Bob, Cleo.
        ASSERT_TRUE(reopened.store->SavePupil(1, {"00C1E000", 0xC1E0, "Cleo", "S-300", ""}));
        // Index 2 equals the size of the roster as read back, which means adding a pupil rather
        // than changing one.
        ASSERT_TRUE(reopened.store->SavePupil(2, {"00D0E000", 0xD0E0, "Dee", "", ""}));
    }
    std::string error;
    const std::optional<Lesson> back = LoadLessonFile(file, error);
    ASSERT_TRUE(back) << error;
    // Three pupils, not four: Cleo's row was changed in place and Dee's was the one added.
    ASSERT_EQ(back->roster.size(), 3u);
    EXPECT_EQ(back->roster[0].name, "Bob, \"the\" Builder");
    EXPECT_EQ(back->roster[1].name, "Cleo");
    EXPECT_EQ(back->roster[1].idCode, "00C1E000");
    EXPECT_EQ(back->roster[2].name, "Dee");
}

TEST(LessonStore, ForgettingIsRefusedWhileTheLessonRuns)
{
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    // Held to the end of the test, so the lock is still taken when ForgetPupil tries the file.
    LessonStore::Result running = LessonStore::Create(file, SmallLesson());
    ASSERT_TRUE(running.store);
    const ForgetResult result = ForgetPupil(file, "12ABCD74");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "cannot open the lesson file '" + file.string() + "': it is open in another ombrivote-class");
}

TEST(LessonStore, ListingAndDeletingOldLessons)
{
    LessonFolder folder;
    constexpr UnixMs Day = 24 * 60 * 60 * 1000;
    const UnixMs now = 1'766'570'000'000;
    // Neither ascending nor descending, so the order checked below cannot come from the order of
    // creation.
    for (int age : {40, 2, 10}) {
        Lesson lesson = SmallLesson();
        lesson.className = "age " + std::to_string(age);
        // The product is computed as UnixMs: 40 days are 3,456,000,000 ms, more than a 32-bit int
        // holds.
        lesson.started = now - age * Day;
        const fs::path file = folder / LessonFileName(lesson.started, lesson.className);
        ASSERT_TRUE(LessonStore::Create(file, lesson).store) << file;
    }
    // The ending is right and the content wrong, so this file must be reported; roster.csv has
    // another ending and must be passed over without an error.
    WriteBytes(folder / "broken.lesson", "not a lesson");
    WriteBytes(folder / "roster.csv", "id_code,name\n");

    const FolderListing listing = ListLessons(folder.Path());
    ASSERT_EQ(listing.lessons.size(), 3u);
    // Reading leaves no -wal or -shm behind.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) << name;
    }
    // Oldest first: 40, 10, 2.
    EXPECT_EQ(listing.lessons[0].className, "age 40");
    EXPECT_EQ(listing.lessons[2].className, "age 2");
    EXPECT_EQ(listing.lessons[0].pupils, 2);
    ASSERT_EQ(listing.errors.size(), 1u);
    EXPECT_NE(listing.errors[0].find("broken.lesson': it is not a lesson file"), std::string::npos);

    // The current time is passed in, so the result does not depend on the day the test runs. With
    // a limit of 7 days the lessons aged 40 and 10 go and the one aged 2 stays.
    const DeleteResult deleted = DeleteLessonsOlderThan(folder.Path(), 7, now);
    ASSERT_EQ(deleted.deleted.size(), 2u);
    EXPECT_EQ(ListLessons(folder.Path()).lessons.size(), 1u);
    // What is not a lesson file is never deleted.
    EXPECT_TRUE(fs::exists(folder / "broken.lesson"));
    EXPECT_TRUE(fs::exists(folder / "roster.csv"));
}

// `list` reads no vote: the counts come from the questions, the roster and,
// without a roster, the remotes of each question's last round, as the
// results count them. A planted file whose votes cannot be read at all
// shows it: it is listed still.
TEST(LessonStore, TheListingCountsWithoutReadingTheVotes)
{
    LessonFolder folder;
    const fs::path withRoster = WrittenLesson(folder);
    const fs::path withoutRoster = folder / "without-roster.lesson";
    const fs::path votesUnreadable = folder / "votes-unreadable.lesson";
    fs::copy_file(withRoster, withoutRoster);
    fs::copy_file(withRoster, votesUnreadable);
    Sql(withoutRoster, "DELETE FROM pupil");
    Sql(votesUnreadable, "DROP TABLE vote");
    const fs::path lastRound = folder / "last-round.lesson";
    fs::copy_file(withoutRoster, lastRound);
    Sql(lastRound, "UPDATE lesson SET revote_scoring = 'last round'");

    std::string error;
    const std::optional<Lesson> noRoster = LoadLessonFile(withoutRoster, error);
    ASSERT_TRUE(noRoster) << error;
    const int voters = static_cast<int>(ComputeResults(*noRoster).pupils.size());
    EXPECT_EQ(voters, 3) << "the lesson scores the last round each remote answered: three remotes";
    const std::optional<Lesson> onlyTheLastRound = LoadLessonFile(lastRound, error);
    ASSERT_TRUE(onlyTheLastRound) << error;
    const int lastVoters = static_cast<int>(ComputeResults(*onlyTheLastRound).pupils.size());
    EXPECT_EQ(lastVoters, 1) << "the last round had one remote";
    EXPECT_FALSE(LoadLessonFile(votesUnreadable, error)) << "the planted file still has its votes";

    const FolderListing listing = ListLessons(folder.Path());
    EXPECT_TRUE(listing.errors.empty()) << listing.errors.front();
    ASSERT_EQ(listing.lessons.size(), 4u);
    for (const LessonSummary& summary : listing.lessons) {
        SCOPED_TRACE(summary.file.filename().string());
        EXPECT_EQ(summary.className, "7b Physics");
        EXPECT_EQ(summary.started, SmallLesson().started);
        EXPECT_EQ(summary.questions, 1);
        EXPECT_FALSE(summary.anonymous);
        EXPECT_EQ(summary.pupils, summary.file == withoutRoster ? voters : summary.file == lastRound ? lastVoters : 2);
    }
}

// `list` reads the summary and checks no page: a lesson whose vote pages
// are damaged is listed, and refused where it is opened or loaded for use.
TEST(LessonStore, TheListingLeavesTheCheckOfTheFileToItsOpening)
{
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    {
        LessonStore::Result made = LessonStore::Create(file, SmallLesson());
        ASSERT_TRUE(made.store) << made.error;
        Question question;
        question.number = 1;
        ASSERT_TRUE(made.store->SaveQuestion(question));
        // Enough votes for pages of their own at the end of the file.
        std::vector<VoteRecord> votes;
        for (int k = 0; k < 3000; ++k)
            votes.push_back(
                {1, 1, {1'766'570'000'000 + k, 0x12ABCD, "12ABCD74", static_cast<std::int16_t>(1 + k % 6)}});
        ASSERT_TRUE(made.store->CommitVotes(votes));
    }
    std::string bytes = testing::FileText(file);
    ASSERT_GT(bytes.size(), 8u * 4096);
    // The last page's type byte: no b-tree page has type 0x7F.
    bytes[bytes.size() - 4096] = 0x7F;
    WriteBytes(file, bytes);

    const FolderListing listing = ListLessons(folder.Path());
    EXPECT_TRUE(listing.errors.empty()) << listing.errors.front();
    ASSERT_EQ(listing.lessons.size(), 1u);
    EXPECT_EQ(listing.lessons[0].questions, 1);
    EXPECT_EQ(listing.lessons[0].pupils, 2);

    const std::string damaged = "cannot open the lesson file '" + file.string() + "': the file is damaged";
    std::string error;
    EXPECT_FALSE(LoadLessonFile(file, error));
    EXPECT_EQ(error, damaged);
    EXPECT_EQ(LessonStore::Open(file).error, damaged);
}

// A second lesson of a class in the same minute gets the next free name,
// where it was refused ("it exists already"); a name taken by something
// else than a lesson (a folder) is passed over too.
TEST(LessonStore, LessonsOfOneClassInOneMinuteGetFilesOfTheirOwn)
{
    LessonFolder folder;
    const Lesson lesson = SmallLesson();
    const std::string first = LessonFileName(lesson.started, lesson.className);
    const std::string stem = first.substr(0, first.size() - LessonFileExtension.size());
    fs::create_directory(folder / (stem + "-3.lesson"));
    std::vector<std::unique_ptr<LessonStore>> stores;
    for (const char* suffix : {"", "-2", "-4"}) {
        LessonStore::Result made = LessonStore::CreateIn(folder.Path(), lesson);
        ASSERT_TRUE(made.store) << made.error;
        EXPECT_EQ(made.store->File(), folder / (stem + suffix + ".lesson"));
        stores.push_back(std::move(made.store));
    }
    EXPECT_EQ(LessonFileName(lesson.started, lesson.className, 2), stem + "-2.lesson");
    stores.clear();
    EXPECT_EQ(ListLessons(folder.Path()).lessons.size(), 3u);
}

// The class name's part of the file name is cut, so that a long name (300
// letters, or 80 CJK characters of three bytes each) still starts a
// lesson, where it made "File name too long"; the lesson keeps the name.
TEST(LessonStore, ALongClassNameIsCutInTheFileNameOnly)
{
    LessonFolder folder;
    std::string cjk;
    for (int k = 0; k < 80; ++k)
        cjk += "\xE7\x8F\xAD";  // U+73ED
    for (const std::string& name : {std::string(300, 'a'), cjk, std::string(62, 'b') + cjk}) {
        SCOPED_TRACE(name.size());
        Lesson lesson = SmallLesson();
        lesson.className = PlainText(name, MaxClassNameCharacters);
        const std::string file = LessonFileName(lesson.started, lesson.className, 2);
        const std::size_t prefix = std::string("2026-12-24_0930_").size();
        const std::size_t cut = file.size() - prefix - std::string("-2.lesson").size();
        EXPECT_LE(cut, LessonFileClassBytes) << file;
        EXPECT_GT(cut, LessonFileClassBytes - 3) << file;
        EXPECT_EQ(file.substr(prefix, cut), lesson.className.substr(0, cut)) << "cut at a character's start";
        EXPECT_EQ(PlainText(file, file.size()), file) << "valid UTF-8";
        LessonStore::Result made = LessonStore::CreateIn(folder.Path(), lesson);
        ASSERT_TRUE(made.store) << made.error;
        std::string error;
        const std::optional<Lesson> back = LoadLessonFile(made.store->File(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->className, lesson.className);
    }
}

// A file made elsewhere may hold control characters, NUL bytes and bytes
// that are not UTF-8 in its class name and titles, or a title of a
// megabyte: read as plain text of bounded length, so that no list, message
// or export passes them on.
TEST(LessonStore, ClassNamesAndTitlesAreReadAsPlainText)
{
    LessonFolder folder;
    const fs::path file = WrittenLesson(folder);
    Sql(file,
        "UPDATE lesson SET class_name = '7b' || char(27) || '[2J' || char(0) || 'x' || char(10) || 'y' || char(155);"
        "UPDATE question SET title = 'Ohm' || char(7) || CAST(X'FF' AS TEXT) || printf('%.*c', 1048576, 'z')");
    std::string error;
    const std::optional<Lesson> lesson = LoadLessonFile(file, error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->className, "7b [2J x y ");
    const std::string& title = lesson->questions.at(0).title;
    EXPECT_EQ(title.substr(0, 8), "Ohm \xEF\xBF\xBDz");
    EXPECT_EQ(title.size(), MaxTitleCharacters + 2) << "the U+FFFD's three bytes";
    const FolderListing listing = ListLessons(folder.Path());
    ASSERT_EQ(listing.lessons.size(), 1u);
    EXPECT_EQ(listing.lessons[0].className, lesson->className);
}

TEST(LessonStore, FileNamesHoldDateTimeAndASafeClassName)
{
    // The slash, colon, space and question mark each become one dash, so ": " gives two.
    const std::string name = LessonFileName(1'766'570'000'000, "7b/Physics: Ohm?");
    // The local date and time come first; they depend on the time zone.
    ASSERT_EQ(name.size(), std::string("2026-12-24_0953_7b-Physics--Ohm-.lesson").size()) << name;
    EXPECT_EQ(name.substr(4, 1), "-");
    EXPECT_EQ(name.substr(10, 1), "_");
    // Date, underscore and time take 10 + 1 + 4 = 15 characters, so the class name's part starts
    // at index 15.
    EXPECT_EQ(name.substr(15), "_7b-Physics--Ohm-.lesson");
    // With an empty class name its underscore goes too, leaving 15 + 7 = 22 characters.
    EXPECT_EQ(LessonFileName(0, "").size(), std::string("1970-01-01_0000.lesson").size());
}

}  // namespace
}  // namespace ombrivote::lesson
