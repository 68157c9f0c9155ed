// The lesson engine: runs a lesson on the base. The driver calls Poll()
// about every 200 ms; each poll takes EVERY vote the base delivered
// (GetVotes, then GetVote/GetRemoteID for each, then the store is emptied),
// commits them to the lesson file in one transaction and only then counts
// them and reports. Votes that come while no question is open are kept as
// between questions.
//
// A base that is unplugged, or that sends no packet for several polls, is
// reported at once and the lesson stays open. An unplugged base is looked
// for about once a second (FindBase) and, when it is back, polling starts
// again; a silent one is polled on, and its polling started again every
// few seconds. Either way the open question goes on when the base answers.
//
// The votes and the teacher's changes (a question opened or closed, a key,
// a title, a remote registered, the end) go to the file in the order they
// were made. When the file cannot be written, they stay in memory in that
// order, the lesson goes on as the teacher asked, the failure is reported
// and saving is tried again at every poll; votes that come meanwhile are
// kept for the question that was open when they came. A vote is counted
// only once it is in the file. A lesson file deleted or moved away while
// the lesson runs is reported at the next poll, and nothing is saved after.
//
// A question with a time limit (its own, or else the lesson's default) runs
// a countdown on the engine's clock from each opening of a round, a re-vote
// too, from the whole limit. At zero the question closes as CloseQuestion
// closes it, the votes still in the base counted. The countdown can be
// lengthened or stopped (the question then stays open); closing the
// question ends it. A limit changed while a round is open applies from the
// next round.
//
// The LCD shows the state: "Question 3 open" / "27 answers" (at most once a
// second), "Q 3  0:12 left" / "27 answers" while a countdown runs (once a
// second, with the count), "Question 3 closed", the idle prompt between
// questions and the closing text at the end; a line is written only when
// its text changes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lesson/lesson_model.h"
#include "lesson/lesson_store.h"
#include "link/usb_microchip.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"

namespace ombrivote::lesson {

// What the engine tells its driver.
struct EngineEvent {
    enum class Kind {
        Counted,         // votes committed and counted: question, round, count (0: between)
        QuestionOpened,  // question, round
        QuestionClosed,  // question, round, count = voters counted
        BaseLost,        // unplugged, or silent for several polls
        BaseBack,
        CommitFailed,      // count = votes held in memory, changes = the teacher's; text = the store's line
        CommitDone,        // what was held is in the file now; count, changes
        Countdown,         // question, round, count = whole seconds left (at most once a second, and at a command)
        CountdownStopped,  // question, round: the question stays open
    };
    Kind kind = Kind::Counted;
    int question = 0;
    int round = 0;
    int count = 0;
    std::string text;     // the store's line for CommitFailed
    int changes = 0;      // CommitFailed, CommitDone: the teacher's changes held
    bool timeUp = false;  // QuestionClosed: closed by its countdown

    // The line for a terminal, e.g. "question 1: 27 counted".
    std::string Line() const;
};

// A countdown's time as the LCD, the windows and run show it: "0:05",
// "1:00", "10:00".
std::string CountdownText(int seconds);
// Line 1 of the LCD while a countdown runs: "Q 3  0:12 left", shortened to
// fit the LCD's 16 characters for long numbers.
std::string LcdCountdownLine(int question, int seconds);
// Line 1 of the LCD for question `question` open or closed: "Question 12
// open" where it fits, "Q 123 open" where not (in the chosen language).
std::string LcdQuestionLine(int question, bool open);
// Line 2 of the LCD while a question is open or closed: "27 answers".
std::string LcdAnswersLine(int answers);
// Whether `line1`, the LCD's first line as the engine writes it in the
// chosen language, says a question is open, with or without its countdown:
// what the demo's class watches for, as pupils watch the board.
bool LcdShowsOpenQuestion(std::string_view line1);

struct EngineParts {
    USB_Microchip& link;
    BaseCommunications& comms;
    BaseInterface& api;
    MonotonicClock& clock;        // for the once-a-second limits
    std::function<UnixMs()> now;  // wall-clock time of votes and rounds
};

class LessonEngine {
public:
    using Reporter = std::function<void(const EngineEvent&)>;

    static constexpr double PollIntervalMs = 200;
    static constexpr double FindIntervalMs = 1000;
    static constexpr double LcdIntervalMs = 1000;
    // Polls without any vote packet after which the base counts as lost.
    static constexpr int SilentPollsLost = 5;
    // Silent polls after which polling is started again, and again.
    static constexpr int SilentPollsRestart = 25;
    // What AddCountdownTime adds by default.
    static constexpr int AddedSeconds = 15;

    // `store` holds `lesson` already (LessonStore::Create or Open + Load);
    // both must outlive the engine. `seed` feeds the pseudonyms of an
    // anonymous lesson.
    LessonEngine(EngineParts parts, LessonStore& store, Lesson lesson, Reporter report,
                 std::uint64_t seed = std::random_device{}());
    // The roster's index points into the engine's own lesson.
    LessonEngine(const LessonEngine&) = delete;
    LessonEngine& operator=(const LessonEngine&) = delete;

    // Finds the base, resets voting, starts polling and shows the idle
    // prompt. False when no base is found (nothing else was sent).
    bool Start();
    // One step: polls, commits, counts and reports; or, while the base is
    // away, looks for it (at most once a second). Also retries a failed
    // commit.
    void Poll();
    // Closes an open question, stops polling, commits what it brings in,
    // writes the closing text and resets voting, and saves the end. False
    // when what was held could not be saved (it is lost with the program;
    // the driver says so).
    bool Finish();

    // The commands of the lesson. Each returns false with a line in
    // Refusal() when it does not apply now ("question 2 is open"). A
    // command done is saved with the votes: kept and saved again when the
    // file cannot be written now (reported as the votes are).
    // A lesson's questions may be prepared (from a question file: questions
    // without rounds). The current question is then the next of them not
    // yet asked; after the last, a new one is added as the teacher goes on.
    // Opens the current question (round 1) when it has not been opened.
    bool OpenQuestion();
    // Closes the open round after taking the votes still in the base.
    bool CloseQuestion();
    // Closes the current question if open and moves to the next number;
    // a prepared question not yet asked may be passed over when another
    // follows it.
    bool NextQuestion();
    // Opens a new round of the current question once it is closed.
    bool Reopen();
    // Key, rule, points and title of question `number` (0: the current
    // one), at any time.
    bool SetKey(int number, AnswerKey key);
    bool SetRule(int number, CountingRule rule);
    bool SetPoints(int number, int points);
    bool SetTitle(int number, std::string title);
    // The question's text (several lines), the text of one option (A..F;
    // empty options at the end are dropped) and its time limit (nothing:
    // the lesson's).
    bool SetText(int number, std::string text);
    bool SetOption(int number, std::int16_t code, std::string text);
    bool SetSeconds(int number, std::optional<int> seconds);
    // Prepared questions added after the last question there is, numbered
    // on from it (their own numbers are not kept), each saved. Returns the
    // number of the first.
    int AddQuestions(std::vector<Question> questions);

    // The countdown of the open round: adds `seconds` to it (up to an
    // hour left), or stops it, the question left open. Refused when no
    // countdown runs.
    bool AddCountdownTime(int seconds = AddedSeconds);
    bool StopCountdown();
    // The whole seconds left (rounded up) as last reported; nothing when no
    // countdown runs.
    std::optional<int> SecondsLeft() const;
    // The time limit question `number` (0: the current one) opens with:
    // its own, else the lesson's default; nothing for none.
    std::optional<int> TimeLimit(int number = 0) const;

    // Gives the remote a pupil of the roster (remote_registration.cpp):
    // with an empty `name` the first pupil who has no remote yet; else the
    // first such pupil of that name, or a new pupil of that name added to
    // the roster. The remote's votes, those of this lesson
    // already cast included, count for the pupil from then on. Returns the
    // pupil's index in the roster; refused in an anonymous lesson, for a
    // remote on the roster already, and when no pupil is left without one.
    std::optional<std::size_t> RegisterRemote(std::int32_t remoteID, std::string_view name);

    const std::string& Refusal() const { return m_refusal; }
    // The store's line while what is held cannot be saved; empty otherwise.
    const std::string& SaveFailure() const { return m_failure; }
    const Lesson& Model() const { return m_lesson; }
    // The lesson's roster by ID code, kept up to date with registrations.
    const RosterIndex& Roster() const { return m_roster; }
    // The roster entry of a voter, or null (unknown remote, anonymous lesson).
    const Pupil* PupilOf(std::string_view voter) const { return m_roster.PupilOf(voter); }
    // The number of the current question (it may not be opened yet).
    int CurrentQuestion() const { return m_current; }
    bool QuestionOpen() const;
    bool BaseAway() const { return m_baseAway; }
    // Votes taken from the base but not yet in the file.
    std::size_t VotesHeld() const;
    // The teacher's changes made but not yet in the file.
    std::size_t ChangesHeld() const;
    // The voters counted so far in the open round (0 when none is open).
    int AnswersInOpenRound() const;

private:
    // What waits for the file, in order: a run of votes, or one change.
    struct Unsaved {
        std::vector<VoteRecord> votes;
        std::function<bool()> write;  // a change; null for votes
    };

    // Takes every vote of the store into m_unsaved and empties the store.
    void TakeVotes();
    // Writes m_unsaved in order, up to the first failure; the votes
    // written are added to the model and reported. True when nothing is
    // left; false, reported once per failure line, otherwise.
    bool CommitHeld();
    // Queues a change of the teacher's behind what waits already and
    // tries to save at once.
    void Save(std::function<bool()> write);
    void NoteFailure(const std::string& line);
    // Polls once more before a change of state, so that the votes the base
    // holds go where they came.
    void TakeLatest();
    void NoteBaseLost(std::string why);
    bool BeginRound(int roundNumber);
    // CloseQuestion; `timeUp` when the countdown closes it.
    bool CloseRound(bool timeUp);
    // Counts the countdown down at a poll, closing the question at zero.
    // True when the seconds shown changed.
    bool TickCountdown();
    void ReportCountdown(EngineEvent::Kind kind);
    bool ChangeQuestion(int number, const std::function<void(Question&)>& change);
    void ShowState(bool force);
    void WriteLcd(std::string_view line1, std::string_view line2);
    std::string VoterOf(std::int32_t remoteID);
    Question* Target(int number);
    bool Refuse(std::string line);
    void Report(EngineEvent event);

    EngineParts m_parts;
    LessonStore& m_store;
    Lesson m_lesson;
    RosterIndex m_roster;  // of m_lesson.roster, built again when it changes
    Reporter m_report;
    std::mt19937_64 m_random;

    int m_current = 1;
    std::deque<Unsaved> m_unsaved;
    bool m_commitFailing = false;
    std::string m_failure;      // the line of the failing commit
    int m_changesReported = 0;  // the commands held when it was last said
    bool m_baseAway = false;
    bool m_unplugged = false;  // away because unplugged, not silent
    int m_silentPolls = 0;
    double m_nextFindMs = 0;
    double m_lastLcdMs = -1e18;
    std::string m_lcd1, m_lcd2;  // what the LCD shows
    struct Countdown {
        double endMs = 0;    // the engine's clock at zero
        int shown = 0;       // the seconds left last reported
        double shownMs = 0;  // when they were
    };
    std::optional<Countdown> m_countdown;                        // of the open round
    std::unordered_map<std::int32_t, std::string> m_pseudonyms;  // memory only
    std::string m_refusal;
};

}  // namespace ombrivote::lesson
