#include "lesson/lesson_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "program/base_texts.h"
#include "program/catalogue.h"
#include "program/remote_id_code.h"

namespace ombrivote::lesson {

namespace {

// Characters in one line of the LCD.
constexpr std::size_t LcdWidth = 16;

// The first round goes unnamed: question 3 gives "question 3" in round 1 and "question 3 round 2"
// after a reopening.
std::string Numbered(std::string_view what, int question, int round)
{
    std::string text = std::string(what) + " " + std::to_string(question);
    if (round > 1)
        text += " round " + std::to_string(round);
    return text;
}

// The lesson's LCD lines in the teacher's language (program/catalogue.h).
std::string LcdText(std::string_view text, int number)
{
    return WithArguments(LocalText("LessonLcd", text), {std::to_string(number)});
}

// The whole seconds from `nowMs` to `endMs`, rounded up.
int SecondsUntil(double endMs, double nowMs)
{
    return static_cast<int>(std::ceil((endMs - nowMs) / 1000.0));
}

std::string Votes(int count)
{
    return std::to_string(count) + (count == 1 ? " vote" : " votes");
}

// "12 votes", "1 command", "12 votes and 2 commands".
std::string Held(int votes, int commands)
{
    std::string text = votes > 0 || commands == 0 ? Votes(votes) : std::string();
    if (commands > 0)
        text += (text.empty() ? "" : " and ") + std::to_string(commands) + (commands == 1 ? " command" : " commands");
    return text;
}

// Frames in the write-ahead log past which an idle poll checkpoints it
// (SQLite's own threshold, 4 MB of pages).
constexpr std::size_t CheckpointFrames = 1000;

// What count means depends on the kind: votes just saved, answers that count at the close, or
// votes waiting in memory.
EngineEvent Event(EngineEvent::Kind kind, int question = 0, int round = 0, int count = 0, std::string text = {})
{
    return {kind, question, round, count, std::move(text)};
}

}  // namespace

std::string CountdownText(int seconds)
{
    seconds = std::max(seconds, 0);
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string LcdQuestionLine(int question, bool open)
{
    std::string line = LcdText(open ? "Question %1 open" : "Question %1 closed", question);
    if (CharacterCount(line) > LcdWidth)
        line = LcdText(open ? "Q %1 open" : "Q %1 closed", question);
    return line;
}

std::string LcdAnswersLine(int answers)
{
    return LcdText(answers == 1 ? "%1 answer" : "%1 answers", answers);
}

std::string LcdCountdownLine(int question, int seconds)
{
    const std::string number = "Q " + std::to_string(question);
    const std::string time = CountdownText(seconds);
    const std::string left = WithArguments(LocalText("LessonLcd", "%1 left"), {time});
    // The widest that fits: two spaces before the time, one, then the time
    // alone after the number, then the time alone.
    for (const std::string& line : {number + "  " + left, number + " " + left, number + " " + time})
        if (CharacterCount(line) <= LcdWidth)
            return line;
    return left;
}

bool LcdShowsOpenQuestion(std::string_view line1)
{
    // The base shows each line padded to the LCD's width.
    while (!line1.empty() && (line1.back() == ' ' || line1.back() == '\0'))
        line1.remove_suffix(1);
    const auto digits = [&line1](std::size_t from) {
        std::size_t end = from;
        while (end < line1.size() && end - from < 6 && line1[end] >= '0' && line1[end] <= '9')
            ++end;
        return end;
    };
    // The question's number, the first number of the line, and the
    // countdown's "m:ss", where the line has them.
    std::optional<int> question;
    std::optional<int> seconds;
    for (std::size_t at = 0; at < line1.size(); ++at) {
        if (line1[at] < '0' || line1[at] > '9')
            continue;
        const std::size_t end = digits(at);
        const int number = std::stoi(std::string(line1.substr(at, end - at)));
        if (end + 2 < line1.size() && line1[end] == ':' && digits(end + 1) == end + 3) {
            seconds = number * 60 + std::stoi(std::string(line1.substr(end + 1, 2)));
            break;
        }
        if (!question)
            question = number;
        at = end;
    }
    if (question && LcdQuestionLine(*question, true) == line1)
        return true;
    if (!seconds)
        return false;
    return (question && LcdCountdownLine(*question, *seconds) == line1)
           || WithArguments(LocalText("LessonLcd", "%1 left"), {CountdownText(*seconds)}) == line1;
}

std::string EngineEvent::Line() const
{
    switch (kind) {
    case Kind::Counted:
        if (question == 0)
            return "between questions: " + std::to_string(count) + " kept, not counted";
        return Numbered("question", question, round) + ": " + std::to_string(count) + " counted";
    case Kind::QuestionOpened:
        return Numbered("question", question, round) + " open";
    case Kind::QuestionClosed:
        if (timeUp)
            return "time is up: " + Numbered("question", question, round) + " closed, " + std::to_string(count)
                   + " answered";
        return Numbered("question", question, round) + " closed: " + std::to_string(count) + " answered";
    case Kind::Countdown:
        return Numbered("question", question, round) + ": " + CountdownText(count) + " left";
    case Kind::CountdownStopped:
        return Numbered("question", question, round) + ": countdown stopped, the question stays open";
    case Kind::BaseLost:
        return text + "; the lesson stays open, looking for the base every second";
    case Kind::BaseBack:
        return "the base is back; the lesson goes on";
    case Kind::CommitFailed:
        if (count == 0 && changes == 0)
            return text + "; tried again at every poll";
        return text + "; " + Held(count, changes) + " kept in memory, saved again at every poll";
    case Kind::CommitDone:
        if (count == 0 && changes == 0)
            return "the lesson file can be written again";
        return "the " + Held(count, changes) + " kept in memory " + (count + changes == 1 ? "is" : "are")
               + " saved in the lesson file now";
    }
    return text;
}

LessonEngine::LessonEngine(EngineParts parts, LessonStore& store, Lesson lesson, Reporter report, std::uint64_t seed)
    : m_parts(std::move(parts)),
      m_store(store),
      m_lesson(std::move(lesson)),
      m_report(std::move(report)),
      m_random(seed)
{
    // An anonymous lesson knows no names.
    if (m_lesson.anonymous)
        m_lesson.roster.clear();
    m_roster = RosterIndex(m_lesson);
    // A lesson taken up again goes on at its last question asked, or at
    // the first prepared question after it that was not asked yet.
    if (!m_lesson.questions.empty())
        m_current = m_lesson.questions.back().number;
    const auto asked = std::find_if(m_lesson.questions.rbegin(), m_lesson.questions.rend(),
                                    [](const Question& question) { return !question.rounds.empty(); });
    const auto next = std::find_if(asked.base(), m_lesson.questions.end(),
                                   [](const Question& question) { return question.rounds.empty(); });
    if (next != m_lesson.questions.end())
        m_current = next->number;
}

// Without a base it returns false before voting is reset or polling started, so the call can be
// repeated.
bool LessonEngine::Start()
{
    if (!m_parts.api.FindBase())
        return false;
    m_parts.comms.ResetVoting();
    m_parts.api.StartPolling();
    ShowState(true);
    return true;
}

// m_current may name a question that is not in the lesson yet, as after NextQuestion; that counts
// as not open.
bool LessonEngine::QuestionOpen() const
{
    const Question* question = m_lesson.FindQuestion(m_current);
    return question && question->Open();
}

// Counts by the question's rule over the votes already committed; those still in m_held are not
// included.
int LessonEngine::AnswersInOpenRound() const
{
    const Question* question = m_lesson.FindQuestion(m_current);
    if (!question || !question->Open())
        return 0;
    return static_cast<int>(CountedVotes(question->rounds.back(), question->rule).size());
}

void LessonEngine::Poll()
{
    // At zero the question closes before this poll, as a close by the
    // teacher would: the votes the base holds now came before it.
    const bool tick = TickCountdown();
    if (m_baseAway && m_unplugged) {
        const double now = m_parts.clock.NowMs();
        if (now < m_nextFindMs) {
            CommitHeld();
            return;
        }
        m_nextFindMs = now + FindIntervalMs;
        if (!m_parts.api.FindBase()) {
            CommitHeld();
            return;
        }
        m_unplugged = false;
        // A base that comes back starts with fresh packet numbers.
        m_parts.comms.BeginPolling();
    } else if (m_baseAway && m_silentPolls > 0 && m_silentPolls % SilentPollsRestart == 0) {
        // A base that stays silent may have lost its polling: start it again.
        m_parts.comms.BeginPolling();
    }
    const std::uint32_t packetsBefore = m_parts.comms.VotePacketsSeen;
    m_parts.api.GetVotes();
    const bool present = m_parts.link.BasePresent();
    const bool answered = m_parts.comms.VotePacketsSeen != packetsBefore;
    if (present && answered) {
        m_silentPolls = 0;
        if (m_baseAway) {
            m_baseAway = false;
            m_lastLcdMs = -LcdIntervalMs;  // the state goes to the LCD at once
            Report(Event(EngineEvent::Kind::BaseBack));
        }
    }
    // What came before an unplug is kept all the same.
    const bool brought = m_parts.comms.Votes.VoteCount > 0;
    TakeVotes();
    // The log is checkpointed at a poll that brings no votes, never in a
    // poll's commit.
    if (CommitHeld() && !brought && m_store.FramesToCheckpoint() >= CheckpointFrames)
        m_store.Checkpoint();
    if (!present) {
        m_unplugged = true;
        NoteBaseLost("the base was unplugged");
        return;
    }
    if (!answered && ++m_silentPolls >= SilentPollsLost)
        NoteBaseLost("the base does not answer");
    // A countdown's time and the count go to the LCD together, at its tick.
    ShowState(tick);
}

bool LessonEngine::TickCountdown()
{
    if (!m_countdown)
        return false;
    const double now = m_parts.clock.NowMs();
    if (now >= m_countdown->endMs) {
        CloseRound(true);
        return false;
    }
    const int left = SecondsUntil(m_countdown->endMs, now);
    if (left == m_countdown->shown || now - m_countdown->shownMs < LcdIntervalMs)
        return false;
    m_countdown->shown = left;
    m_countdown->shownMs = now;
    ReportCountdown(EngineEvent::Kind::Countdown);
    return true;
}

void LessonEngine::ReportCountdown(EngineEvent::Kind kind)
{
    const Question* question = m_lesson.FindQuestion(m_current);
    const int round = question && !question->rounds.empty() ? question->rounds.back().number : 0;
    Report(Event(kind, m_current, round, m_countdown ? m_countdown->shown : 0));
}

std::optional<int> LessonEngine::SecondsLeft() const
{
    if (!m_countdown)
        return std::nullopt;
    return m_countdown->shown;
}

std::optional<int> LessonEngine::TimeLimit(int number) const
{
    const Question* question = m_lesson.FindQuestion(number == 0 ? m_current : number);
    if (question && question->seconds)
        return question->seconds;
    return m_lesson.defaultSeconds;
}

bool LessonEngine::AddCountdownTime(int seconds)
{
    if (!m_countdown)
        return Refuse("no countdown runs");
    if (seconds <= 0)
        return Refuse("a countdown is lengthened by 1 second or more");
    const double now = m_parts.clock.NowMs();
    m_countdown->endMs = std::min(m_countdown->endMs + seconds * 1000.0, now + MaxSeconds * 1000.0);
    m_countdown->shown = SecondsUntil(m_countdown->endMs, now);
    // The LCD shows it at the next tick, a second from now at most.
    m_countdown->shownMs = now;
    ReportCountdown(EngineEvent::Kind::Countdown);
    return true;
}

bool LessonEngine::StopCountdown()
{
    if (!m_countdown)
        return Refuse("no countdown runs");
    m_countdown.reset();
    ReportCountdown(EngineEvent::Kind::CountdownStopped);
    ShowState(true);
    return true;
}

// The next search is put off by a full interval on every call, but the loss is reported once per
// outage: a base that falls silent and is then unplugged gives one event.
void LessonEngine::NoteBaseLost(std::string why)
{
    m_nextFindMs = m_parts.clock.NowMs() + FindIntervalMs;
    if (m_baseAway)
        return;
    m_baseAway = true;
    // The LCD is written anew when the base is back.
    m_lcd1.clear();
    m_lcd2.clear();
    Report(Event(EngineEvent::Kind::BaseLost, 0, 0, 0, std::move(why)));
}

void LessonEngine::TakeVotes()
{
    VoteStore& store = m_parts.comms.Votes;
    const std::int32_t count = store.VoteCount;
    if (count <= 0)
        return;
    int question = 0;
    int round = 0;
    if (const Question* open = m_lesson.FindQuestion(m_current); open && open->Open()) {
        question = open->number;
        round = open->rounds.back().number;
    }
    const UnixMs time = m_parts.now();
    if (m_unsaved.empty() || m_unsaved.back().write)
        m_unsaved.emplace_back();
    std::vector<VoteRecord>& held = m_unsaved.back().votes;
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t remoteID = m_parts.api.GetRemoteID(k);
        const std::int16_t code = m_parts.api.GetVote(k);
        VoteRecord record{question, round, {time, m_lesson.anonymous ? 0 : remoteID, VoterOf(remoteID), code}};
        held.push_back(std::move(record));
    }
    store.VoteCount = 0;
}

std::size_t LessonEngine::VotesHeld() const
{
    std::size_t votes = 0;
    for (const Unsaved& unsaved : m_unsaved)
        votes += unsaved.votes.size();
    return votes;
}

std::size_t LessonEngine::ChangesHeld() const
{
    return static_cast<std::size_t>(
        std::count_if(m_unsaved.begin(), m_unsaved.end(), [](const Unsaved& unsaved) { return bool(unsaved.write); }));
}

// A remote keeps its pseudonym for as long as this engine lives, so that its repeated votes can
// still be recognised as one voter's.
std::string LessonEngine::VoterOf(std::int32_t remoteID)
{
    if (!m_lesson.anonymous)
        return IdCodeText(remoteID);
    const auto known = m_pseudonyms.find(remoteID);
    if (known != m_pseudonyms.end())
        return known->second;
    // Draws again until the name is unused, since two remotes with one name would merge into one
    // voter. A draw of 0xAB12 gives "anon-00AB12".
    for (;;) {
        char text[16];
        std::snprintf(text, sizeof text, "anon-%06X", static_cast<unsigned>(m_random() & 0xFFFFFF));
        const bool taken = std::any_of(m_pseudonyms.begin(), m_pseudonyms.end(),
                                       [&](const auto& entry) { return entry.second == text; });
        if (!taken)
            return m_pseudonyms.emplace(remoteID, text).first->second;
    }
}

bool LessonEngine::CommitHeld()
{
    if (m_unsaved.empty()) {
        // Nothing to write: the file is looked at all the same, so that a
        // lesson file deleted under the lesson is said at once.
        if (!m_store.StillThere()) {
            NoteFailure(m_store.Error());
            return false;
        }
        if (m_commitFailing) {
            m_commitFailing = false;
            m_failure.clear();
            Report(Event(EngineEvent::Kind::CommitDone));
        }
        return true;
    }
    const int votesHeld = static_cast<int>(VotesHeld());
    const int changesHeld = static_cast<int>(ChangesHeld());
    // Only once in the file are votes counted: one report per round.
    std::vector<EngineEvent> counted;
    bool failed = false;
    while (!m_unsaved.empty() && !failed) {
        Unsaved& next = m_unsaved.front();
        if (next.write) {
            failed = !next.write();
        } else {
            failed = !m_store.CommitVotes(next.votes);
            if (!failed)
                for (VoteRecord& record : next.votes) {
                    if (counted.empty() || counted.back().question != record.question
                        || counted.back().round != record.round)
                        counted.push_back(Event(EngineEvent::Kind::Counted, record.question, record.round));
                    ++counted.back().count;
                    Round* round = nullptr;
                    if (Question* question = m_lesson.FindQuestion(record.question))
                        for (Round& r : question->rounds)
                            if (r.number == record.round)
                                round = &r;
                    (round ? round->votes : m_lesson.betweenQuestions).push_back(std::move(record.vote));
                }
        }
        if (!failed)
            m_unsaved.pop_front();
    }
    if (!failed && m_commitFailing) {
        m_commitFailing = false;
        m_failure.clear();
        EngineEvent done = Event(EngineEvent::Kind::CommitDone, 0, 0, votesHeld);
        done.changes = changesHeld;
        Report(std::move(done));
    }
    for (const EngineEvent& event : counted)
        Report(event);
    if (failed)
        NoteFailure(m_store.Error());
    return !failed;
}

void LessonEngine::NoteFailure(const std::string& line)
{
    // Said again when the cause changes or a command is kept, not at every
    // retry nor for every vote.
    const int changes = static_cast<int>(ChangesHeld());
    if (!m_commitFailing || line != m_failure || changes > m_changesReported) {
        m_failure = line;
        EngineEvent failed = Event(EngineEvent::Kind::CommitFailed, 0, 0, static_cast<int>(VotesHeld()), m_failure);
        failed.changes = changes;
        Report(std::move(failed));
    }
    m_changesReported = changes;
    m_commitFailing = true;
}

void LessonEngine::Save(std::function<bool()> write)
{
    m_unsaved.push_back({{}, std::move(write)});
    CommitHeld();
}

bool LessonEngine::Finish()
{
    if (QuestionOpen())
        CloseQuestion();
    if (!m_baseAway && m_parts.link.BasePresent()) {
        m_parts.comms.StopPolling();
        TakeVotes();
        CommitHeld();
        WriteLcd(base_texts::ClosingLine1, base_texts::ClosingLine2);
        m_parts.comms.ResetVoting();
    }
    const UnixMs ended = m_parts.now();
    Save([this, ended] { return m_store.EndLesson(ended); });
    return m_unsaved.empty();
}

// A poll outside the regular rhythm, for the commands. It leaves the count of silent polls alone,
// and with no base it does nothing, so a question can be opened or closed during an outage.
void LessonEngine::TakeLatest()
{
    if (m_baseAway || !m_parts.link.BasePresent())
        return;
    m_parts.api.GetVotes();
    const bool present = m_parts.link.BasePresent();
    TakeVotes();
    CommitHeld();
    if (!present) {
        m_unplugged = true;
        NoteBaseLost("the base was unplugged");
    }
}

bool LessonEngine::OpenQuestion()
{
    Question* question = m_lesson.FindQuestion(m_current);
    if (question && question->Open())
        return Refuse("question " + std::to_string(m_current) + " is open already");
    // A question without rounds passes: its key or title may have been set before it opens.
    if (question && !question->rounds.empty())
        return Refuse("question " + std::to_string(m_current) + " is closed: reopen it, or go to the next");
    // Votes that came before the open are between questions.
    TakeLatest();
    return BeginRound(1);
}

bool LessonEngine::Reopen()
{
    Question* question = m_lesson.FindQuestion(m_current);
    if (!question || question->rounds.empty())
        return Refuse("question " + std::to_string(m_current) + " has not been opened yet");
    if (question->Open())
        return Refuse("question " + std::to_string(m_current) + " is open already");
    TakeLatest();
    // TakeLatest itself adds votes but no questions or rounds, so the pointer still stands. After
    // round 1 this opens round 2.
    return BeginRound(question->rounds.back().number + 1);
}

bool LessonEngine::BeginRound(int roundNumber)
{
    // A question opened the first time is added with its round: one
    // change, written again whole when it failed (the question's row is
    // written over).
    std::optional<Question> fresh;
    if (!m_lesson.FindQuestion(m_current)) {
        fresh.emplace();
        fresh->number = m_current;
        m_lesson.questions.push_back(*fresh);
    }
    const UnixMs now = m_parts.now();
    Round round;
    round.number = roundNumber;
    round.opened = now;
    m_lesson.FindQuestion(m_current)->rounds.push_back(std::move(round));
    Save([this, fresh, question = m_current, roundNumber, now] {
        return (!fresh || m_store.SaveQuestion(*fresh)) && m_store.OpenRound(question, roundNumber, now);
    });
    // Each round, a re-vote too, counts down from the whole limit.
    m_countdown.reset();
    const std::optional<int> limit = TimeLimit();
    if (limit) {
        const double nowMs = m_parts.clock.NowMs();
        m_countdown = Countdown{nowMs + *limit * 1000.0, *limit, nowMs};
    }
    Report(Event(EngineEvent::Kind::QuestionOpened, m_current, roundNumber));
    if (limit)
        ReportCountdown(EngineEvent::Kind::Countdown);
    ShowState(true);
    // It counts from when the LCD shows it: the LCD's pauses come first.
    if (m_countdown) {
        const double shownMs = m_parts.clock.NowMs();
        m_countdown->endMs = shownMs + *limit * 1000.0;
        m_countdown->shownMs = shownMs;
    }
    return true;
}

bool LessonEngine::CloseQuestion()
{
    return CloseRound(false);
}

bool LessonEngine::CloseRound(bool timeUp)
{
    if (!QuestionOpen())
        return Refuse("no question is open");
    m_countdown.reset();
    // The votes the base holds came before the close.
    TakeLatest();
    Question* question = m_lesson.FindQuestion(m_current);
    const int roundNumber = question->rounds.back().number;
    const UnixMs now = m_parts.now();
    question->rounds.back().closed = now;
    Save([this, number = m_current, roundNumber, now] { return m_store.CloseRound(number, roundNumber, now); });
    // A question closed is a pause of the votes: the time to checkpoint.
    if (m_unsaved.empty())
        m_store.Checkpoint();
    question = m_lesson.FindQuestion(m_current);
    EngineEvent closed = Event(EngineEvent::Kind::QuestionClosed, m_current, roundNumber,
                               static_cast<int>(CountedVotes(question->rounds.back(), question->rule).size()));
    closed.timeUp = timeUp;
    Report(std::move(closed));
    ShowState(true);
    return true;
}

bool LessonEngine::NextQuestion()
{
    const Question* question = m_lesson.FindQuestion(m_current);
    // A prepared question may be passed over; the last one, or a question
    // typed on the spot, is asked first.
    const bool preparedAfter = !m_lesson.questions.empty() && m_lesson.questions.back().number > m_current;
    if ((!question || question->rounds.empty()) && !preparedAfter)
        return Refuse("question " + std::to_string(m_current) + " has not been opened yet");
    if (question && question->Open() && !CloseQuestion())
        return false;
    ++m_current;
    ShowState(true);
    return true;
}

// Number 0 means the current question. With question 3 current and not yet in the lesson, 0 or 3
// appends it, while 5 gives nullptr. The appended question is not saved yet; the caller must save
// or remove it.
Question* LessonEngine::Target(int number)
{
    if (number == 0)
        number = m_current;
    if (Question* question = m_lesson.FindQuestion(number))
        return question;
    if (number != m_current)
        return nullptr;
    // The current question, set up before it opens.
    Question fresh;
    fresh.number = number;
    m_lesson.questions.push_back(std::move(fresh));
    return &m_lesson.questions.back();
}

bool LessonEngine::ChangeQuestion(int number, const std::function<void(Question&)>& change)
{
    const int wanted = number == 0 ? m_current : number;
    Question* question = Target(number);
    if (!question)
        return Refuse("there is no question " + std::to_string(wanted));
    change(*question);
    // The row holds the question's settings, not its rounds.
    Question settings = *question;
    settings.rounds.clear();
    Save([this, settings = std::move(settings)] { return m_store.SaveQuestion(settings); });
    return true;
}

bool LessonEngine::SetKey(int number, AnswerKey key)
{
    return ChangeQuestion(number, [&](Question& question) { question.key = key; });
}

// Counts are worked out from the kept votes each time, so a new rule also changes the count of
// rounds already held; the LCD follows at a later poll.
bool LessonEngine::SetRule(int number, CountingRule rule)
{
    return ChangeQuestion(number, [&](Question& question) { question.rule = rule; });
}

bool LessonEngine::SetPoints(int number, int points)
{
    if (points < 0)
        return Refuse("points cannot be negative");
    return ChangeQuestion(number, [&](Question& question) { question.points = points; });
}

bool LessonEngine::SetTitle(int number, std::string title)
{
    return ChangeQuestion(number, [&](Question& question) { question.title = PlainText(title, MaxTitleCharacters); });
}

bool LessonEngine::SetText(int number, std::string text)
{
    return ChangeQuestion(number,
                          [&](Question& question) { question.text = PlainLines(text, MaxQuestionTextCharacters); });
}

bool LessonEngine::SetOption(int number, std::int16_t code, std::string text)
{
    if (code < FirstCode || code > LastCode)
        return Refuse("the options are A to F");
    return ChangeQuestion(number, [&](Question& question) {
        const std::size_t index = static_cast<std::size_t>(code - FirstCode);
        if (question.options.size() <= index)
            question.options.resize(index + 1);
        question.options[index] = PlainText(text, MaxOptionCharacters);
        // Options left empty at the end are no options.
        while (!question.options.empty() && question.options.back().empty())
            question.options.pop_back();
    });
}

bool LessonEngine::SetSeconds(int number, std::optional<int> seconds)
{
    if (seconds && (*seconds <= 0 || *seconds > MaxSeconds))
        return Refuse("a time limit is 1 to " + std::to_string(MaxSeconds) + " seconds");
    return ChangeQuestion(number, [&](Question& question) { question.seconds = seconds; });
}

int LessonEngine::AddQuestions(std::vector<Question> questions)
{
    int number = m_lesson.questions.empty() ? 0 : m_lesson.questions.back().number;
    // A current question past the last is the first of them.
    number = std::max(number, m_current - 1);
    const int first = number + 1;
    for (Question& question : questions) {
        question.number = ++number;
        question.rounds.clear();
        m_lesson.questions.push_back(question);
        Save([this, question = std::move(question)] { return m_store.SaveQuestion(question); });
    }
    return first;
}

// Always returns false, so that a command can store its reason and fail in one statement.
bool LessonEngine::Refuse(std::string line)
{
    m_refusal = std::move(line);
    return false;
}

void LessonEngine::Report(EngineEvent event)
{
    if (m_report)
        m_report(event);
}

void LessonEngine::ShowState(bool force)
{
    if (m_baseAway)
        return;
    const double now = m_parts.clock.NowMs();
    std::string line1;
    std::string line2;
    const Question* question = m_lesson.FindQuestion(m_current);
    if (question && question->Open() && m_countdown) {
        line1 = LcdCountdownLine(m_current, m_countdown->shown);
        line2 = LcdAnswersLine(AnswersInOpenRound());
    } else if (question && question->Open()) {
        line1 = LcdQuestionLine(m_current, true);
        line2 = LcdAnswersLine(AnswersInOpenRound());
    } else if (question && !question->rounds.empty()) {
        line1 = LcdQuestionLine(m_current, false);
        line2 = LcdAnswersLine(static_cast<int>(CountedVotes(question->rounds.back(), question->rule).size()));
    } else {
        line1 = base_texts::IdleLine1;
        line2 = base_texts::IdleLine2;
    }
    if (line1 == m_lcd1 && line2 == m_lcd2)
        return;
    // The count while open changes at most once a second; while a
    // countdown runs, at its ticks only.
    if (!force && (m_countdown || now - m_lastLcdMs < LcdIntervalMs))
        return;
    m_lastLcdMs = now;
    WriteLcd(line1, line2);
}

// m_lcd1 and m_lcd2 remember what was last sent. NoteBaseLost clears them, which makes both lines
// differ and be sent again once the base is back.
void LessonEngine::WriteLcd(std::string_view line1, std::string_view line2)
{
    // A line that the LCD shows already is not written again: the count of
    // an open question is line 2 alone, half the pauses, during which the
    // base is not polled.
    if (line1 != m_lcd1) {
        m_lcd1 = line1;
        m_parts.comms.Pause(base_texts::LcdLinePauseMs);
        m_parts.api.WriteLCD1(line1);
    }
    if (line2 != m_lcd2) {
        m_lcd2 = line2;
        m_parts.comms.Pause(base_texts::LcdLinePauseMs);
        m_parts.api.WriteLCD2(line2);
    }
}

}  // namespace ombrivote::lesson
