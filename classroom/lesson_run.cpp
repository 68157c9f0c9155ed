/*
 * Runs a lesson from text commands. OpenLesson finds or makes the lesson file, a LessonSession
 * joins it to a base, and one loop takes waiting commands, polls the engine and waits for events.
 * Carry turns a command into engine calls; a refusal is printed and the loop goes on. After the
 * loop, Finish ends the lesson, and its result and unreadable input decide the exit status.
 * DropUnusedLesson and LeftUnused serve the session's end, when a file made for nothing is
 * removed.
 */
#include "classroom/lesson_run.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "classroom/command_lines.h"
#include "classroom/lesson_lookup.h"
#include "classroom/lesson_session.h"
#include "classroom/prepared_questions.h"
#include "classroom/run_commands.h"
#include "classroom/run_roster.h"
#include "console/exit_status.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "program/no_base_text.h"
#include "program/outside_file.h"
#include "program/path_text.h"

namespace ombrivote::classroom {

namespace {

namespace fs = std::filesystem;
using namespace lesson;
using console::ExitStatus::FileError;
using console::ExitStatus::NoBase;
using console::ExitStatus::Ok;

// How often the loop looks at standard input between two polls.
constexpr double CommandCheckMs = 50;

// Begins a line with the program's name and hands the stream back; the caller adds the rest and
// the line end.
std::ostream& Complain(std::ostream& err)
{
    return err << ProgramName << ": ";
}

}  // namespace

// Goes one of two ways. A lesson that is found is loaded, and options about its making only earn a
// note. Otherwise the lesson is filled in memory first and its file is made last, so that a
// refused roster or question file leaves no new lesson file behind.
LessonOpening OpenLesson(const ClassOptions& options, const ClassSystem& system, std::ostream& notes,
                         std::vector<Pupil> rosterWithoutOne)
{
    using What = LessonProblem::What;
    LessonOpening opening;
    // Moves `opening` out, so a call has to be the last use of it: each caller returns the result
    // at once.
    const auto failed = [&opening](What what, std::string file, std::string why = {}) {
        opening.problem = {what, std::move(file), {}, std::move(why)};
        return std::move(opening);
    };
    OpenedLesson opened;
    // --lesson: a lesson to go on with, found as export finds it; a path
    // that is not there yet is a new lesson file, a bare name is refused.
    std::optional<fs::path> found;
    if (options.lessonPath) {
        // What the lookups write here is dropped; the problem returned tells the caller instead.
        std::ostringstream noFolder;
        found = FindLessonFile(options, noFolder);
        // Only a bare name is refused: `maths` has no parent path, while `./maths` has the parent
        // `.` and goes on below as a new file.
        if (!found && !PathOfText(*options.lessonPath).has_parent_path()) {
            const std::optional<fs::path> folder = LessonFolder(options, noFolder);
            opening.problem = {What::NoSuchLesson, *options.lessonPath, folder ? Shown(*folder) : std::string(), {}};
            return opening;
        }
    }
    if (found) {
        if (options.rosterPath || options.anonymous || options.className || options.questionsPath)
            Complain(notes) << "going on with the lesson " << QuotedFileName(Shown(*found))
                            << ": its class, roster, anonymity and questions stay as they are\n";
        LessonStore::Result result = LessonStore::Open(*found);
        if (!result.store)
            return failed(What::LessonNotOpened, Shown(*found), result.error);
        // `result.error` tells only of the opening. Once there is a store, the cause of a failed
        // load comes from the store.
        std::optional<Lesson> lesson = result.store->Load();
        if (!lesson)
            return failed(What::LessonNotOpened, Shown(*found), result.store->Error());
        opened.store = std::move(result.store);
        opened.lesson = std::move(*lesson);
        if (system.filesOpened)
            system.filesOpened();
        opening.opened = std::move(opened);
        return opening;
    }

    // A reference into `opened`, so all that is set through it leaves with `opened` at the end.
    Lesson& lesson = opened.lesson;
    lesson.started = system.now();
    lesson.anonymous = options.anonymous;
    if (options.revoteKeepsAnswers)
        lesson.revoteScoring = RevoteScoring::LastAnswered;
    if (options.rosterPath) {
        LessonRosterRead roster = LoadLessonRoster(*options.rosterPath, notes);
        if (!roster.pupils) {
            opening.problem = std::move(roster.problem);
            return opening;
        }
        lesson.roster = std::move(*roster.pupils);
    } else {
        lesson.roster = std::move(rosterWithoutOne);
    }
    if (options.questionsPath) {
        PreparedQuestionsRead prepared = LoadPreparedQuestions(*options.questionsPath, notes);
        if (!prepared.questions) {
            opening.problem = std::move(prepared.problem);
            return opening;
        }
        lesson.questions = std::move(*prepared.questions);
    }
    // The name comes from the option, else from the roster file without folder and extension, else
    // it is "class". A roster `lists/7B.csv` gives `7B`. Whichever is taken goes through PlainText
    // with the length limit.
    lesson.className = PlainText(options.className    ? *options.className
                                 : options.rosterPath ? Shown(PathOfText(*options.rosterPath).stem())
                                                      : std::string("class"),
                                 MaxClassNameCharacters);

    // From here on a stop must not cut the making of the lesson file short.
    if (system.filesOpened)
        system.filesOpened();
    LessonStore::Result result;
    // Kept for the failure message: the path as given, or else the folder, as the name inside it
    // is left to CreateIn.
    std::string made;
    if (options.lessonPath) {
        made = *options.lessonPath;
        result = LessonStore::Create(PathOfText(*options.lessonPath), lesson);
    } else {
        fs::path folder = options.folder ? PathOfText(*options.folder) : DefaultLessonFolder();
        // An empty folder ends the opening before anything is made on disk.
        if (folder.empty())
            return failed(What::NoLessonFolder, {});
        made = Shown(folder);
        std::string error;
        if (!MakeLessonFolder(folder, error))
            return failed(What::FolderNotMade, made, error);
        result = LessonStore::CreateIn(folder, lesson);
    }
    if (!result.store)
        return failed(What::LessonNotCreated, made, result.error);
    opened.store = std::move(result.store);
    // Set on this way only. DropUnusedLesson removes files only when it is set, so a lesson that
    // was gone on with is left in place.
    opened.created = true;
    opening.opened = std::move(opened);
    return opening;
}

// Needs a store that is still set. The path is copied before the store is released, and the store
// is released before the files are removed, so that none is deleted while the store holds it open.
void DropUnusedLesson(OpenedLesson& opened)
{
    const fs::path file = opened.store->File();
    opened.store.reset();
    std::error_code ignored;
    // A file `x` goes together with `x-wal` and `x-shm`. One that is not there is no error to
    // fs::remove, and other errors are not reported.
    if (opened.created)
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(PathOfText(Shown(file) + suffix), ignored);
}

bool LeftUnused(const lesson::Lesson& ended, const std::vector<lesson::Pupil>& rosterAtStart)
{
    // With both ends given, std::equal compares the lengths too: a pupil added or taken away
    // counts as a change. So does another order.
    return ended.questions.empty()
           && std::equal(ended.roster.begin(), ended.roster.end(), rosterAtStart.begin(), rosterAtStart.end(),
                         [](const lesson::Pupil& a, const lesson::Pupil& b) {
                             return a.idCode == b.idCode && a.name == b.name && a.remoteID == b.remoteID;
                         });
}

namespace {

// Prints `line` at once: a reader of the output (a screen reader, a test)
// sees each line as it happens.
void Say(std::ostream& out, const std::string& line)
{
    out << line << '\n' << std::flush;
}

// 0 stands for the current question: when that is 4, 0 gives "question 4" and 2 gives "question
// 2".
std::string QuestionName(const LessonEngine& engine, int number)
{
    return "question " + std::to_string(number == 0 ? engine.CurrentQuestion() : number);
}

// Carries out one command; false for quit.
bool Carry(LessonEngine& engine, const ClassOptions& options, const RunCommand& command, std::ostream& out,
           std::ostream& err)
{
    // Returns true because false would end the lesson, and a refused command must not.
    const auto refused = [&] {
        Complain(err) << engine.Refusal() << '\n' << std::flush;
        return true;
    };
    switch (command.kind) {
    case RunCommand::Kind::None:
        return true;
    case RunCommand::Kind::Open: {
        // After a close, open goes on to the next question.
        const Question* current = engine.Model().FindQuestion(engine.CurrentQuestion());
        // A question that has had a round and is not open was asked already. One without rounds is
        // asked as it is, and one still open is left to OpenQuestion to accept or refuse.
        if (current && !current->rounds.empty() && !current->Open() && !engine.NextQuestion())
            return refused();
        // Title and rule go to the current question, after any step to the next one and before the
        // opening. A refusal returns without opening, but a title already set stays.
        if (!command.title.empty() && !engine.SetTitle(0, command.title))
            return refused();
        if (options.firstVote && !engine.SetRule(0, CountingRule::First))
            return refused();
        if (!engine.OpenQuestion())
            return refused();
        // Looked up again, because `current` may still point at the question before.
        out << AskedLines(*engine.Model().FindQuestion(engine.CurrentQuestion())) << std::flush;
        return true;
    }
    case RunCommand::Kind::Close:
        if (!engine.CloseQuestion())
            return refused();
        return true;
    case RunCommand::Kind::Next:
        if (!engine.NextQuestion())
            return refused();
        Say(out, QuestionName(engine, 0) + " ready");
        return true;
    case RunCommand::Kind::Reopen:
        if (!engine.Reopen())
            return refused();
        return true;
    case RunCommand::Kind::Key:
        // An empty key is passed on like any other and confirmed as "none".
        if (!engine.SetKey(command.question, command.key))
            return refused();
        Say(out, QuestionName(engine, command.question)
                     + " key: " + (command.key.Empty() ? std::string("none") : command.key.Text()));
        return true;
    case RunCommand::Kind::Points:
        if (!engine.SetPoints(command.question, command.points))
            return refused();
        Say(out, QuestionName(engine, command.question) + " points: " + std::to_string(command.points));
        return true;
    case RunCommand::Kind::Rule:
        if (!engine.SetRule(command.question, command.rule))
            return refused();
        Say(out, QuestionName(engine, command.question) + " counts each remote's " + std::string(RuleName(command.rule))
                     + " vote");
        return true;
    case RunCommand::Kind::Text:
    case RunCommand::Kind::Option:
    case RunCommand::Kind::Time:
    case RunCommand::Kind::Questions:
        // These four kinds share a helper that gets both streams. Its false is answered with the
        // engine's refusal, so the reason has to be there by then.
        if (!CarryQuestionCommand(engine, command, out, err))
            return refused();
        return true;
    case RunCommand::Kind::Quit:
        return false;
    }
    return true;
}

}  // namespace

int RunLesson(const ClassOptions& options, const ClassSystem& system, std::istream& in, std::ostream& out,
              std::ostream& err)
{
    // No roster is passed along, so a new lesson without --roster begins with no pupils.
    LessonOpening opening = OpenLesson(options, system, err);
    if (!opening.opened) {
        err << ConsoleLine(opening.problem) << std::flush;
        return FileError;
    }
    // A lesson file made for this run and not started holds nothing: the
    // session drops it.
    LessonSession session(std::move(*opening.opened), system, system.events,
                          {options.demo ? SessionBase::DemoClass : SessionBase::System});
    // A countdown is said when it starts and then every 10 s.
    bool countdownStarts = false;
    // Listens before Start, so that reports made while starting are printed too. Declared after
    // the session, it is gone before the session is.
    LessonSession::Listening listening(session, [&out, &countdownStarts](const EngineEvent& event) {
        // With a countdown from 45, the event right after the opening says 45, then 44 to 41 are
        // left out and 40 is said. Other kinds of event are always said.
        const bool countdown = event.kind == EngineEvent::Kind::Countdown;
        if (!countdown || countdownStarts || event.count % 10 == 0)
            Say(out, event.Line());
        countdownStarts = event.kind == EngineEvent::Kind::QuestionOpened;
    });
    MonotonicClock& clock = session.Stack().clock;
    LessonEngine* const engine = &session.Engine();
    // Leaving here destroys a session that did not start, which removes a lesson file made for
    // this run.
    if (!session.Start()) {
        err << NoUsableBaseText(session.Stack().api, ProgramName) << std::flush;
        return NoBase;
    }
    Say(out, "lesson file: " + Shown(session.LessonFile()));

    CommandLines commands(in);
    double nextPoll = clock.NowMs();
    bool going = true;
    while (going) {
        // A stop is looked at before each line: with a long input waiting,
        // the lines after it are left.
        while (going && !system.events.StopRequested()) {
            const std::optional<CommandLines::Line> line = commands.Take();
            // No line means none is waiting now or none will come; Ended() below tells the two
            // apart.
            if (!line)
                break;
            // A note does not hold the line back: its text is parsed all the same.
            if (!line->note.empty())
                Complain(err) << "standard input: " << line->note << '\n' << std::flush;
            const ParsedRunCommand parsed = ParseRunCommand(line->text);
            if (!parsed.error.empty())
                Complain(err) << parsed.error << '\n' << std::flush;
            else
                going = Carry(*engine, options, parsed.command, out, err);
        }
        if (!going || commands.Ended() || system.events.StopRequested())
            break;
        if (clock.NowMs() >= nextPoll) {
            engine->Poll();
            // Counted from the planned time, so small delays do not add up, but never set before
            // now, so missed polls are not made up in a burst. At 200 ms, a poll due at 1000 and
            // done at 1030 puts the next at 1200; done at 1500, it puts it at 1500.
            nextPoll = std::max(nextPoll + LessonEngine::PollIntervalMs, clock.NowMs());
        }
        system.events.ProcessPendingEvents();
        // With 120 ms left to the next poll this waits at most 50 and looks for commands again;
        // with 30 left it waits at most 30.
        system.events.WaitForEvents(std::min(nextPoll - clock.NowMs(), CommandCheckMs));
    }

    // Input that could not be read as commands ended the lesson early.
    const std::string failure = going && !system.events.StopRequested() ? commands.Failure() : std::string();
    // After quit or a stop `failure` is empty, so input left unread then does not count against
    // the lesson.
    const bool unreadInput = !failure.empty();
    if (unreadInput)
        Complain(err) << "standard input: " << failure << '\n' << std::flush;
    // Reached on each way out of the loop, unreadable input included, so the lesson is finished
    // before a status is returned.
    const bool kept = engine->Finish();
    const int questions = static_cast<int>(engine->Model().questions.size());
    if (!kept) {
        Complain(err) << engine->SaveFailure() << "; the lesson ends without what was not saved\n" << std::flush;
        return FileError;
    }
    Say(out, "lesson ended: " + std::to_string(questions) + (questions == 1 ? " question" : " questions"));
    // Unreadable input still gives FileError here, though the lesson was saved and said to have
    // ended.
    return unreadInput ? FileError : Ok;
}

}  // namespace ombrivote::classroom
