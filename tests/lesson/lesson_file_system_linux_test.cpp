// The lesson file on a full disk and in a read-only place, on small tmpfs
// mounts (root, as the tests run): the one line, no vote counted that is not
// in the file, and the votes saved once space is freed.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "tests/classroom/integrity_check.h"
#include "tests/lesson/lesson_rig.h"
#include "tests/support/forked_child.h"

namespace ombrivote::lesson {
namespace {

// A tmpfs of `size` mounted on a fresh folder, unmounted at the end.
class SmallDisk {
public:
    // A failed mount is not an error here: the reason is kept, and an empty m_whyNot stands for
    // "mounted" in the rest of the class.
    explicit SmallDisk(const char* size)
    {
        if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", 0, ("size=" + std::string(size) + ",mode=0700").c_str())
            != 0)
            m_whyNot = std::strerror(errno);
    }
    ~SmallDisk()
    {
        // Runs before m_folder is destroyed, so the folder is no longer a mount point when its
        // turn comes. MNT_DETACH takes the mount away even if a file on it is still open.
        if (m_whyNot.empty())
            ::umount2(m_folder.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_whyNot.empty(); }
    const std::string& WhyNot() const { return m_whyNot; }
    const fs::path& Path() const { return m_folder.Path(); }
    // A remount ignores the source and type, hence the nulls. The kernel refuses it while a file
    // on the disk is open for writing, so stores must be closed first.
    bool ReadOnly() { return ::mount(nullptr, m_folder.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Writes a file until the disk is full.
    void Fill(const fs::path& filler)
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        // The flush hands each block to the system at once. When the disk is full it fails and
        // marks the stream bad, and the next write ends the loop.
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
    }

private:
    LessonFolder m_folder;
    std::string m_whyNot;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself.
#define MOUNT_OR_SKIP(disk) \
    if (!(disk).Mounted())  \
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << (disk).WhyNot()

// Question 1 of a lesson on `disk` opened, with Ann's vote in the file,
// and then the disk filled; returns the filler, to free the space again.
fs::path OpenAQuestionOnAFullDisk(SmallDisk& disk, LessonRig& lesson)
{
    EXPECT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "poll 1"});
    const fs::path filler = disk.Path() / "filler";
    disk.Fill(filler);
    return filler;
}

TEST(LessonFileSystem, AFullDiskKeepsTheVotesInMemoryUntilThereIsSpace)
{
    SmallDisk disk("512k");
    MOUNT_OR_SKIP(disk);
    LessonRig lesson(ClassLesson(), disk.Path());
    const fs::path filler = OpenAQuestionOnAFullDisk(disk, lesson);

    // 300 votes need more pages than the WAL has.
    const std::size_t linesBefore = lesson.lines.size();
    for (std::uint32_t k = 1; k <= 300; ++k)
        lesson.Press(0x200000 + k, 'b');
    lesson.Polls(3);
    EXPECT_EQ(lesson.engine->VotesHeld(), 300u);
    ASSERT_EQ(lesson.lines.size(), linesBefore + 1);
    EXPECT_EQ(lesson.lines.back(), "cannot save the votes to the lesson file '" + lesson.File().string()
                                       + "': the disk is full; 300 votes kept in memory, saved again at every poll");
    EXPECT_EQ(lesson.engine->AnswersInOpenRound(), 1);
    EXPECT_FALSE(lesson.countedBeforeCommit);

    fs::remove(filler);
    lesson.Polls(1);
    EXPECT_EQ(lesson.engine->VotesHeld(), 0u);
    EXPECT_EQ(lesson.lines.back(), "question 1: 300 counted");
    EXPECT_EQ(lesson.VotesInFile(), 301u);
    EXPECT_EQ(lesson.engine->AnswersInOpenRound(), 301);
    EXPECT_FALSE(lesson.countedBeforeCommit);
    EXPECT_TRUE(lesson.engine->CloseQuestion());
    EXPECT_EQ(testing::IntegrityCheck(lesson.File()), "ok");
}

// The teacher's close, key and next open on a full disk are done and kept
// with the votes, and saved in their order once there is space: the votes
// given for question 2 do not go into question 1.
TEST(LessonFileSystem, CommandsOnAFullDiskAreKeptAndSavedInOrderOnceThereIsSpace)
{
    SmallDisk disk("512k");
    MOUNT_OR_SKIP(disk);
    LessonRig lesson(ClassLesson(), disk.Path());
    const fs::path filler = OpenAQuestionOnAFullDisk(disk, lesson);

    for (std::uint32_t k = 1; k <= 300; ++k)
        lesson.Press(0x200000 + k, 'b');
    RunScript(lesson, {"poll 1", "close", "key B", "next", "open", "press 12ABCD c", "poll 2"});
    EXPECT_EQ(lesson.engine->VotesHeld(), 301u);
    EXPECT_EQ(lesson.engine->ChangesHeld(), 3u);
    // Said as each command is kept; the last is the open.
    ASSERT_GE(lesson.lines.size(), 2u);
    EXPECT_EQ(lesson.lines.back(), "question 2 open");
    const std::string& kept = lesson.lines.end()[-2];
    EXPECT_NE(kept.find("': the disk is full; 300 votes and 3 commands kept in memory, saved again at every poll"),
              std::string::npos)
        << kept;
    EXPECT_EQ(lesson.engine->CurrentQuestion(), 2);
    EXPECT_TRUE(lesson.engine->QuestionOpen());

    fs::remove(filler);
    lesson.Polls(1);
    EXPECT_EQ(lesson.engine->VotesHeld() + lesson.engine->ChangesHeld(), 0u);
    EXPECT_FALSE(lesson.countedBeforeCommit);
    const Lesson file = lesson.FileLesson();
    ASSERT_EQ(file.questions.size(), 2u);
    EXPECT_FALSE(file.questions[0].Open());
    EXPECT_EQ(file.questions[0].key.Text(), "B");
    EXPECT_EQ(file.questions[0].rounds.at(0).votes.size(), 301u);
    EXPECT_EQ(file.questions[0].rounds.at(0).votes.front().code, 1);
    EXPECT_TRUE(file.questions[1].Open());
    ASSERT_EQ(file.questions[1].rounds.at(0).votes.size(), 1u);
    EXPECT_EQ(file.questions[1].rounds.at(0).votes[0].voter, "12ABCD74");
    EXPECT_TRUE(lesson.engine->Finish());
    EXPECT_EQ(testing::IntegrityCheck(lesson.File()), "ok");
}

// The lesson's folder deleted while it runs: said at the next poll, even
// without a vote, and the lesson cannot end saved.
TEST(LessonFileSystem, ALessonFileDeletedWhileItRunsIsSaidAtTheNextPoll)
{
    LessonRig lesson;
    ASSERT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "poll 1"});
    fs::remove_all(lesson.File().parent_path());
    lesson.Polls(1);
    const std::string gone = "cannot write the lesson file '" + lesson.File().string()
                             + "': it is no longer there (deleted or moved away while the lesson ran)";
    EXPECT_EQ(lesson.lines.back(), gone + "; tried again at every poll");
    lesson.Press(Bob, 'b');
    RunScript(lesson, {"poll 1", "close"});
    EXPECT_EQ(lesson.engine->VotesHeld(), 1u);
    EXPECT_FALSE(lesson.engine->Finish());
    EXPECT_EQ(lesson.engine->SaveFailure(), gone);
    EXPECT_FALSE(fs::exists(lesson.File()));
}

TEST(LessonFileSystem, NoLessonFileIsMadeOnAFullDisk)
{
    SmallDisk disk("64k");
    MOUNT_OR_SKIP(disk);
    disk.Fill(disk.Path() / "filler");
    const fs::path file = disk.Path() / "lesson.lesson";
    const LessonStore::Result made = LessonStore::Create(file, ClassLesson());
    EXPECT_FALSE(made.store);
    // Only the start of the message is fixed here; the reason after it is searched for "full".
    EXPECT_EQ(made.error.rfind("cannot create the lesson file '" + file.string() + "': ", 0), 0u) << made.error;
    EXPECT_NE(made.error.find("full"), std::string::npos) << made.error;
    // A file name can be made even where no data fits, so a failed Create must not leave an empty
    // lesson file behind.
    EXPECT_FALSE(fs::exists(file));
}

TEST(LessonFileSystem, AReadOnlyPlaceIsSaidAndTheFileStaysReadable)
{
    SmallDisk disk("1m");
    MOUNT_OR_SKIP(disk);
    const fs::path file = disk.Path() / "lesson.lesson";
    {
        // The inner block closes the store before the remount, which would fail with the file
        // still open for writing.
        LessonStore::Result made = LessonStore::Create(file, ClassLesson());
        ASSERT_TRUE(made.store) << made.error;
        // Question 0 and round 0 mark a vote between questions, which is why it is looked for in
        // betweenQuestions at the end. The last 1 is the answer code for A.
        const std::vector<VoteRecord> votes = {{0, 0, {1, static_cast<std::int32_t>(Ann), "12ABCD74", 1}}};
        ASSERT_TRUE(made.store->CommitVotes(votes));
    }
    ASSERT_TRUE(disk.ReadOnly()) << std::strerror(errno);

    // Open takes a lesson up for writing and so must refuse here, while LoadLessonFile below only
    // reads and must succeed.
    const LessonStore::Result opened = LessonStore::Open(file);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(opened.error.rfind("cannot open the lesson file '" + file.string() + "': ", 0), 0u) << opened.error;
    EXPECT_NE(opened.error.find("read-only"), std::string::npos) << opened.error;

    const fs::path other = disk.Path() / "new.lesson";
    const LessonStore::Result made = LessonStore::Create(other, ClassLesson());
    EXPECT_FALSE(made.store);
    EXPECT_EQ(made.error, "cannot create the lesson file '" + other.string() + "': Read-only file system");

    // An old lesson on a read-only medium can still be read.
    std::string error;
    const std::optional<Lesson> lesson = LoadLessonFile(file, error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->betweenQuestions.size(), 1u);
}

// A folder of lessons that its user may read but not write (mode 0500,
// the files 0600, all the user's own): listed and read all the same.
// Tried as a user other than root, who may write anywhere.
TEST(LessonFileSystem, AFolderTheUserMayOnlyReadIsListedAndRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to become a user without write access";
    constexpr uid_t Nobody = 65534;
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    {
        LessonStore::Result made = LessonStore::Create(file, ClassLesson());
        ASSERT_TRUE(made.store) << made.error;
        const std::vector<VoteRecord> votes = {{0, 0, {1, static_cast<std::int32_t>(Ann), "12ABCD74", 1}}};
        ASSERT_TRUE(made.store->CommitVotes(votes));
    }
    ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(folder.Path().c_str(), Nobody, Nobody), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0500), 0) << std::strerror(errno);

    // 0: listed and read; 1: not listed; 2: not read; 3: written to.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(4);
        const FolderListing listing = ListLessons(folder.Path());
        if (listing.lessons.size() != 1 || !listing.errors.empty())
            ::_exit(1);
        std::string error;
        const std::optional<Lesson> lesson = LoadLessonFile(file, error);
        if (!lesson || lesson->betweenQuestions.size() != 1)
            ::_exit(2);
        ::_exit(LessonStore::Open(file).store ? 3 : 0);
    }
    const int status = testing::WaitForChild(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LessonFileSystem, TheDefaultFolderFollowsXdgAndIsMadeForItsOwnerOnly)
{
    // The values are copied into strings because setenv may invalidate what getenv returned. An
    // empty copy means the variable is unset again at the end.
    const std::string savedData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const struct {
        const char* data;  // null: unset
        const char* home;
        const char* folder;
    } cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/ombrivote/lessons"},
        {nullptr, "/home/ann", "/home/ann/.local/share/ombrivote/lessons"},
        // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
        {"data", "/home/ann", "/home/ann/.local/share/ombrivote/lessons"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        c.data ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        // EXPECT and not ASSERT, so that a failing case still reaches the lines that restore the
        // environment for later tests. With neither variable set there is no default folder, and
        // the result is empty.
        EXPECT_EQ(DefaultLessonFolder().string(), c.folder);
    }
    savedData.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    savedHome.empty() ? ::unsetenv("HOME") : ::setenv("HOME", savedHome.c_str(), 1);

    LessonFolder folder;
    const fs::path lessons = folder / "share/ombrivote/lessons";
    std::string error;
    // None of the three levels exists yet, so each one made on the way must get mode 0700, not
    // just the last.
    ASSERT_TRUE(MakeLessonFolder(lessons, error)) << error;
    for (const fs::path& made : {folder / "share", folder / "share/ombrivote", lessons})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // A folder there already is left as it is.
    EXPECT_TRUE(MakeLessonFolder(lessons, error)) << error;
    // A plain file where a parent folder is needed makes the call fail, even for root, whom
    // permissions would not stop.
    fs::path blocked = folder / "file";
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(MakeLessonFolder(blocked / "lessons", error));
    EXPECT_EQ(error.rfind("cannot make the folder '" + (blocked / "lessons").string() + "': ", 0), 0u) << error;
}

// What a second program makes of a lesson file: 0 when it could open it,
// 1 when it was told the lesson is open elsewhere, 2 otherwise.
int OpenInAnotherProcess(const fs::path& file)
{
    const pid_t child = ::fork();
    // The child leaves through _exit, so it does not run the exit handlers or destroy the test
    // objects it got as copies from the parent.
    if (child == 0) {
        const LessonStore::Result opened = LessonStore::Open(file);
        ::_exit(opened.store ? 0 : opened.error.find("open in another ombrivote-class") != std::string::npos ? 1 : 2);
    }
    const int status = testing::WaitForChild(child);
    // 3 stands for a child that did not exit normally, for example one ended by a signal, so a
    // crash is not taken for an answer.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(LessonFileSystem, TheLessonFileAndItsJournalAreTheOwnersOnlyWhateverTheUmask)
{
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    // With a umask of 0 nothing is masked, so the modes seen below are the ones the store asked
    // for. The umask belongs to the whole process and is put back before the first ASSERT can
    // leave the test.
    const mode_t umaskBefore = ::umask(0);
    LessonStore::Result running = LessonStore::Create(file, ClassLesson());
    ::umask(umaskBefore);
    ASSERT_TRUE(running.store) << running.error;
    // While the lesson runs, SQLite's write-ahead log and shared memory
    // beside the file hold its latest votes too.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // The empty suffix checks the lesson file itself.
        const fs::path part = file.string() + suffix;
        ASSERT_TRUE(fs::exists(part)) << part;
        EXPECT_EQ(fs::status(part).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << part;
    }
}

TEST(LessonFileSystem, AnotherProgramCannotOpenARunningLesson)
{
    LessonFolder folder;
    const fs::path file = folder / "lesson.lesson";
    LessonStore::Result running = LessonStore::Create(file, ClassLesson());
    ASSERT_TRUE(running.store) << running.error;
    EXPECT_EQ(OpenInAnotherProcess(file), 1);
    // Reading it here meanwhile leaves the running store's locks alone.
    std::string error;
    // Closing any descriptor of a file drops all POSIX locks the process holds on it, so a read in
    // this process could unlock the running lesson. The second process is therefore tried again
    // afterwards.
    EXPECT_TRUE(LoadLessonFile(file, error)) << error;
    EXPECT_EQ(OpenInAnotherProcess(file), 1);
    running.store.reset();
    // Once the store is gone the same file opens, so the refusals came from the running lesson and
    // not from the file.
    EXPECT_EQ(OpenInAnotherProcess(file), 0);
}

// forget --older-than deletes a lesson while it holds the lesson's lock, so
// that a program starting on that lesson meanwhile finds it locked or gone,
// never a file that is deleted under it. Seen through inotify: the lock's
// descriptor, the last one open on the file, closes after the unlink.
TEST(LessonFileSystem, AnOldLessonIsDeletedWhileItsLockIsHeld)
{
    LessonFolder folder;
    const fs::path file = folder / "old.lesson";
    ASSERT_TRUE(LessonStore::Create(file, ClassLesson()).store);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_ATTRIB | IN_CLOSE | IN_DELETE_SELF), 0)
        << std::strerror(errno);

    const UnixMs monthLater = ClassLesson().started + 30LL * 24 * 3600 * 1000;
    const DeleteResult deleted = DeleteLessonsOlderThan(folder.Path(), 7, monthLater);
    ASSERT_EQ(deleted.deleted.size(), 1u);
    EXPECT_FALSE(fs::exists(file));

    std::vector<std::uint32_t> masks;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            masks.push_back(event->mask);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    const auto unlinked = std::find_if(masks.begin(), masks.end(), [](std::uint32_t m) { return m & IN_ATTRIB; });
    const auto gone = std::find_if(masks.begin(), masks.end(), [](std::uint32_t m) { return m & IN_DELETE_SELF; });
    ASSERT_NE(unlinked, masks.end()) << "no unlink seen";
    ASSERT_NE(gone, masks.end()) << "the file's inode was not freed";
    EXPECT_TRUE(std::any_of(unlinked, gone, [](std::uint32_t m) { return m & IN_CLOSE; }))
        << "nothing held the file when it was unlinked: its lock was let go first";
}

// A -wal beside the lesson file that is no regular file is refused in one
// line, unopened: SQLite, and a plain open, would wait on a FIFO for a
// writer. Read and opened in a child process, which a hang would keep.
TEST(LessonFileSystem, AWalThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    LessonFolder folder;
    const struct {
        const char* what;
        const char* cause;
    } cases[] = {
        {"fifo", "not a regular file (a FIFO)"},
        {"device", "not a regular file (a character device)"},
        {"folder", "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / (std::string(c.what) + ".lesson");
        ASSERT_TRUE(LessonStore::Create(file, ClassLesson()).store);
        const fs::path wal = fs::path(file) += "-wal";
        ASSERT_FALSE(fs::exists(wal));
        if (c.what == std::string("fifo"))
            ASSERT_EQ(::mkfifo(wal.c_str(), 0600), 0) << std::strerror(errno);
        else if (c.what == std::string("device"))
            fs::create_symlink("/dev/zero", wal);
        else
            fs::create_directory(wal);

        int out[2];
        ASSERT_EQ(::pipe(out), 0) << std::strerror(errno);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            std::string said;
            const std::optional<Lesson> read = LoadLessonFile(file, said);
            const LessonStore::Result opened = LessonStore::Open(file);
            said += "\n" + (opened.store ? std::string("opened") : opened.error);
            const bool written = ::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
            ::_exit(read ? 1 : written ? 0 : 2);
        }
        ::close(out[1]);
        const int status = testing::WaitForChild(child, std::chrono::seconds(10));
        std::string said;
        char chunk[512];
        for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) > 0;)
            said.append(chunk, static_cast<std::size_t>(got));
        ::close(out[0]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the lesson was read; 2: its answer was lost";
        const std::string line =
            "cannot open the lesson file '" + file.string() + "': its -wal file '" + wal.string() + "': " + c.cause;
        EXPECT_EQ(said, line + "\n" + line);
    }
}

}  // namespace
}  // namespace ombrivote::lesson
