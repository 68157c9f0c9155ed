#include "lesson/lesson_engine.h"

#include <algorithm>
#include <cstdio>

#include "program/base_texts.h"
#include "program/remote_id_code.h"

namespace ombrivote::lesson {

namespace {

constexpr std::size_t LcdWidth = 16;

std::string Numbered(std::string_view what, int question, int round)
{
    std::string text = std::string(what) + " " + std::to_string(question);
    if (round > 1)
        text += " round " + std::to_string(round);
    return text;
}

// "Question 12 open" fits; a longer number is written "Q 123 open".
std::string LcdQuestionLine(int question, std::string_view state)
{
    std::string line = "Question " + std::to_string(question) + " " + std::string(state);
    if (line.size() > LcdWidth)
        line = "Q " + std::to_string(question) + " " + std::string(state);
    return line;
}

std::string LcdAnswersLine(int answers)
{
    return std::to_string(answers) + (answers == 1 ? " answer" : " answers");
}

std::string Votes(int count)
{
    return std::to_string(count) + (count == 1 ? " vote" : " votes");
}

EngineEvent Event(EngineEvent::Kind kind, int question = 0, int round = 0, int count = 0, std::string text = {})
{
    return {kind, question, round, count, std::move(text)};
}

}  // namespace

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
        return Numbered("question", question, round) + " closed: " + std::to_string(count) + " answered";
    case Kind::BaseLost:
        return text + "; the lesson stays open, looking for the base every second";
    case Kind::BaseBack:
        return "the base is back; the lesson goes on";
    case Kind::CommitFailed:
        return text + "; " + Votes(count) + " kept in memory, saved again at every poll";
    case Kind::CommitDone:
        return "the " + Votes(count) + " kept in memory are saved in the lesson file now";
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
    // A lesson taken up again goes on at its last question.
    if (!m_lesson.questions.empty())
        m_current = m_lesson.questions.back().number;
}

bool LessonEngine::Start()
{
    if (!m_parts.api.FindBase())
        return false;
    m_parts.comms.ResetVoting();
    m_parts.api.StartPolling();
    ShowState(true);
    return true;
}

bool LessonEngine::QuestionOpen() const
{
    const Question* question = m_lesson.FindQuestion(m_current);
    return question && question->Open();
}

int LessonEngine::AnswersInOpenRound() const
{
    const Question* question = m_lesson.FindQuestion(m_current);
    if (!question || !question->Open())
        return 0;
    return static_cast<int>(CountedVotes(question->rounds.back(), question->rule).size());
}

void LessonEngine::Poll()
{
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
    TakeVotes();
    CommitHeld();
    if (!present) {
        m_unplugged = true;
        NoteBaseLost("the base was unplugged");
        return;
    }
    if (!answered && ++m_silentPolls >= SilentPollsLost)
        NoteBaseLost("the base does not answer");
    ShowState(false);
}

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
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t remoteID = m_parts.api.GetRemoteID(k);
        const std::int16_t code = m_parts.api.GetVote(k);
        VoteRecord record{question, round, {time, m_lesson.anonymous ? 0 : remoteID, VoterOf(remoteID), code}};
        m_held.push_back(std::move(record));
    }
    store.VoteCount = 0;
}

std::string LessonEngine::VoterOf(std::int32_t remoteID)
{
    if (!m_lesson.anonymous)
        return IdCodeText(remoteID);
    const auto known = m_pseudonyms.find(remoteID);
    if (known != m_pseudonyms.end())
        return known->second;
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
    if (m_held.empty())
        return true;
    if (!m_store.CommitVotes(m_held)) {
        if (!m_commitFailing || m_store.Error() != m_failure) {
            m_failure = m_store.Error();
            Report(Event(EngineEvent::Kind::CommitFailed, 0, 0, static_cast<int>(m_held.size()), m_failure));
        }
        m_commitFailing = true;
        return false;
    }
    if (m_commitFailing) {
        m_commitFailing = false;
        m_failure.clear();
        Report(Event(EngineEvent::Kind::CommitDone, 0, 0, static_cast<int>(m_held.size())));
    }
    // Only now, in the file, are they counted: one report per round.
    std::vector<EngineEvent> counted;
    for (VoteRecord& record : m_held) {
        if (counted.empty() || counted.back().question != record.question || counted.back().round != record.round)
            counted.push_back(Event(EngineEvent::Kind::Counted, record.question, record.round));
        ++counted.back().count;
        Round* round = nullptr;
        if (Question* question = m_lesson.FindQuestion(record.question))
            for (Round& r : question->rounds)
                if (r.number == record.round)
                    round = &r;
        (round ? round->votes : m_lesson.betweenQuestions).push_back(std::move(record.vote));
    }
    m_held.clear();
    for (const EngineEvent& event : counted)
        Report(event);
    return true;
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
    const bool saved = CommitHeld();
    if (saved)
        m_store.EndLesson(m_parts.now());
    return saved;
}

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
    return BeginRound(question->rounds.back().number + 1);
}

bool LessonEngine::BeginRound(int roundNumber)
{
    Question* question = m_lesson.FindQuestion(m_current);
    if (!question) {
        Question fresh;
        fresh.number = m_current;
        if (!m_store.SaveQuestion(fresh))
            return Refuse(m_store.Error());
        m_lesson.questions.push_back(std::move(fresh));
        question = &m_lesson.questions.back();
    }
    const UnixMs now = m_parts.now();
    if (!m_store.OpenRound(m_current, roundNumber, now))
        return Refuse(m_store.Error());
    Round round;
    round.number = roundNumber;
    round.opened = now;
    question->rounds.push_back(std::move(round));
    Report(Event(EngineEvent::Kind::QuestionOpened, m_current, roundNumber));
    ShowState(true);
    return true;
}

bool LessonEngine::CloseQuestion()
{
    if (!QuestionOpen())
        return Refuse("no question is open");
    // The votes the base holds came before the close.
    TakeLatest();
    Question* question = m_lesson.FindQuestion(m_current);
    Round& round = question->rounds.back();
    const UnixMs now = m_parts.now();
    if (!m_store.CloseRound(m_current, round.number, now))
        return Refuse(m_store.Error());
    round.closed = now;
    Report(Event(EngineEvent::Kind::QuestionClosed, m_current, round.number,
                 static_cast<int>(CountedVotes(round, question->rule).size())));
    ShowState(true);
    return true;
}

bool LessonEngine::NextQuestion()
{
    const Question* question = m_lesson.FindQuestion(m_current);
    if (!question || question->rounds.empty())
        return Refuse("question " + std::to_string(m_current) + " has not been opened yet");
    if (question->Open() && !CloseQuestion())
        return false;
    ++m_current;
    ShowState(true);
    return true;
}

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
    const bool existed = m_lesson.FindQuestion(wanted) != nullptr;
    Question* question = Target(number);
    if (!question)
        return Refuse("there is no question " + std::to_string(wanted));
    Question changed = *question;
    change(changed);
    if (!m_store.SaveQuestion(changed)) {
        if (!existed)
            m_lesson.questions.pop_back();
        return Refuse(m_store.Error());
    }
    *question = std::move(changed);
    return true;
}

bool LessonEngine::SetKey(int number, AnswerKey key)
{
    return ChangeQuestion(number, [&](Question& question) { question.key = key; });
}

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
    return ChangeQuestion(number, [&](Question& question) { question.title = std::move(title); });
}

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
    if (question && question->Open()) {
        line1 = LcdQuestionLine(m_current, "open");
        line2 = LcdAnswersLine(AnswersInOpenRound());
    } else if (question && !question->rounds.empty()) {
        line1 = LcdQuestionLine(m_current, "closed");
        line2 = LcdAnswersLine(static_cast<int>(CountedVotes(question->rounds.back(), question->rule).size()));
    } else {
        line1 = base_texts::IdleLine1;
        line2 = base_texts::IdleLine2;
    }
    if (line1 == m_lcd1 && line2 == m_lcd2)
        return;
    // The count while open changes at most once a second.
    if (!force && now - m_lastLcdMs < LcdIntervalMs)
        return;
    m_lastLcdMs = now;
    WriteLcd(line1, line2);
}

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
