// The lesson file: one SQLite file per lesson, in WAL mode with
// synchronous=FULL, so that a vote committed here survives a crash of the
// program or of the machine. One file per lesson rather than per class: old
// lessons are deleted by deleting files, a damaged file costs one lesson
// only, and a running lesson locks no other lesson of its class. Every change is one transaction; a method that
// returns false changed nothing and left its reason in Error().
//
// A file is written by one program at a time: a store holds a lock on its
// file for as long as it lives, and a second store on the same file is
// refused. Reading a lesson (LoadLessonFile, ListLessons) needs no lock.
//
// Errors are one line naming the file and the cause, for example
// "cannot open the lesson file 'x.lesson': it is open in another ombrivote-class".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lesson/lesson_model.h"

struct sqlite3;

namespace ombrivote::lesson {

// The schema version this program writes (PRAGMA user_version).
inline constexpr int SchemaVersion = 4;
// The file name extension of lesson files.
inline constexpr std::string_view LessonFileExtension = ".lesson";

// A vote on its way into the file: where it belongs and the vote itself.
// question 0: between questions.
struct VoteRecord {
    int question = 0;
    int round = 0;
    Vote vote;
};

// What forgetting a pupil came to.
struct ForgetResult {
    bool ok = false;
    int pupils = 0;  // roster entries removed
    int votes = 0;   // votes removed
    std::string error;
};

class LessonStore {
public:
    struct Result;

    // Makes a new lesson file holding the lesson's header, roster and
    // questions prepared for it (their rounds and votes are not written). Refuses a file that exists.
    // Created readable and writable by its owner only.
    static Result Create(const std::filesystem::path& file, const Lesson& lesson);
    // Create under the first free name in `folder` of the lesson's start
    // and class (LessonFileName), so that a second lesson of the class in
    // the same minute, even one started at the same moment by another
    // program, gets a file of its own.
    static Result CreateIn(const std::filesystem::path& folder, const Lesson& lesson);
    // Opens an existing lesson file to go on with it.
    static Result Open(const std::filesystem::path& file);

    ~LessonStore();
    LessonStore(const LessonStore&) = delete;
    LessonStore& operator=(const LessonStore&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    // The line of the last failure.
    const std::string& Error() const { return m_error; }

    // The votes of one poll, in one transaction.
    bool CommitVotes(std::span<const VoteRecord> votes);
    // A question's title, text, options, key, points, rule and time limit
    // (added when new).
    bool SaveQuestion(const Question& question);
    // A round begins / ends.
    bool OpenRound(int question, int round, UnixMs opened);
    bool CloseRound(int question, int round, UnixMs closed);
    bool EndLesson(UnixMs ended);
    // The roster's pupil at `index` (from 0): given a remote, or added at
    // the end. Never for an anonymous lesson, which keeps no names.
    bool SavePupil(std::size_t index, const Pupil& pupil);

    // Removes the pupil with this ID code or student ID: the roster entry
    // and every vote of that remote, erased from the file's pages as well
    // (secure delete, then the log checkpointed whole). Not ok, with the
    // line in `error`: nothing removed, or, as the line says, removed but
    // the old pages not yet overwritten.
    ForgetResult Forget(std::string_view idCodeOrStudentID);

    // The whole lesson as the file holds it.
    std::optional<Lesson> Load();

    // False, with the line in Error(), when the file is no longer where it
    // was opened (deleted or moved away with its folder): nothing is
    // written to it after that, as it would be lost.
    bool StillThere();

    // The write-ahead log is not checkpointed by the commits, whose time
    // it would double or more: the caller does it when the lesson pauses.
    // The pages committed since the last checkpoint.
    std::size_t FramesToCheckpoint() const { return m_framesToCheckpoint; }
    // Copies the log into the file as far as no reader holds it back,
    // waiting for nobody; it is emptied at the next commit once whole.
    void Checkpoint();

    struct Connection;

private:
    LessonStore(std::filesystem::path file, std::unique_ptr<Connection> connection);
    // Create; `taken` is set when the name was taken already.
    static Result Make(const std::filesystem::path& file, const Lesson& lesson, bool& taken);
    bool Transaction(const char* what, const std::function<bool()>& body);
    static int OnWalCommit(void* store, sqlite3* db, const char* name, int frames);

    std::filesystem::path m_file;
    std::unique_ptr<Connection> m_db;
    std::string m_error;
    int m_walFrames = 0;  // in the log after the last commit
    std::size_t m_framesToCheckpoint = 0;
};

struct LessonStore::Result {
    std::unique_ptr<LessonStore> store;  // null on failure
    std::string error;                   // the line when store is null
};

// Reads a lesson file without locking it (another program may be running
// the lesson). Nothing on failure, with the line in `error`.
std::optional<Lesson> LoadLessonFile(const std::filesystem::path& file, std::string& error);

}  // namespace ombrivote::lesson
