// A lesson as plain data: the class, the roster it was run with, its
// questions with their rounds and votes, and the results computed from them.
// The engine fills it as the lesson runs, the store loads it back from a
// lesson file, and the exports and the window read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ombrivote::lesson {

// Wall-clock time: milliseconds since 1970-01-01 00:00 UTC.
using UnixMs = std::int64_t;

// Answer codes as the base delivers them: 1..6 for the buttons A..F.
inline constexpr std::int16_t FirstCode = 1;
inline constexpr std::int16_t LastCode = 6;
inline constexpr int Letters = 6;

// "A".."F" for codes 1..6, "" for anything else.
std::string_view LetterOf(std::int16_t code);
// The code of a letter A..F (either case), or nothing.
std::optional<std::int16_t> CodeOfLetter(char letter);

// The correct letters of a question: none (an opinion poll) or a set of A..F.
class AnswerKey {
public:
    AnswerKey() = default;
    // "B", "ACE", "b,d": the letters A..F in any order and case, with commas
    // or spaces between; nothing for any other character or an empty text.
    static std::optional<AnswerKey> Parse(std::string_view letters);
    static AnswerKey FromMask(std::uint8_t mask) { return AnswerKey(static_cast<std::uint8_t>(mask & 0x3F)); }

    bool Empty() const { return m_mask == 0; }
    bool Contains(std::int16_t code) const;
    // Adds the letter when absent, removes it when present.
    void Toggle(std::int16_t code);
    // Bit k set for code k + 1.
    std::uint8_t Mask() const { return m_mask; }
    // "ACE", "" for no key.
    std::string Text() const;

    bool operator==(const AnswerKey&) const = default;

private:
    explicit AnswerKey(std::uint8_t mask) : m_mask(mask) {}
    std::uint8_t m_mask = 0;
};

// Which of a remote's votes in a round counts.
enum class CountingRule { Last, First };
std::string_view RuleName(CountingRule rule);  // "last", "first"
std::optional<CountingRule> RuleOfName(std::string_view name);

// What a question asked again scores: the answer of its last round only
// (a pupil who does not answer again scores nothing for it), or each
// pupil's answer of the last round that pupil answered.
enum class RevoteScoring { LastRound, LastAnswered };
std::string_view RevoteScoringName(RevoteScoring scoring);  // "last round", "last answered"
std::optional<RevoteScoring> RevoteScoringOfName(std::string_view name);

// A class name or a question's title as the lesson keeps it: valid UTF-8
// (a byte that starts no character becomes U+FFFD), each control character
// (C0 with NUL, tab and line ends, DEL, C1) a space, so that no list,
// message or export carries one to a terminal or a spreadsheet, and at most
// `maxCharacters` characters.
inline constexpr std::size_t MaxClassNameCharacters = 100;
inline constexpr std::size_t MaxTitleCharacters = 500;
std::string PlainText(std::string_view text, std::size_t maxCharacters);
// A question's text as the lesson keeps it: PlainText line by line, lines
// kept ('\n' between them, a CR before an LF dropped), at most
// `maxCharacters` characters in all.
inline constexpr std::size_t MaxQuestionTextCharacters = 5000;
std::string PlainLines(std::string_view text, std::size_t maxCharacters);
// An option's text: one line, at most this many characters.
inline constexpr std::size_t MaxOptionCharacters = 500;
// The longest time limit a lesson keeps, in seconds: an hour.
inline constexpr int MaxSeconds = 3600;

// A pupil of the roster copy kept with the lesson.
struct Pupil {
    std::string idCode;  // 8 hex digits, upper case
    std::int32_t remoteID = 0;
    std::string name;
    std::string studentID;  // empty when the roster has none
    std::string email;      // empty when the roster has none
};

// One vote as the lesson keeps it. `voter` is what identifies the remote in
// this lesson: its ID code, or in an anonymous lesson its pseudonym (and
// then remoteID is 0).
struct Vote {
    UnixMs time = 0;
    std::int32_t remoteID = 0;
    std::string voter;
    std::int16_t code = 0;  // 1..6
};

// One opening of a question. The question's first round is round 1; each
// reopening adds the next.
struct Round {
    int number = 1;
    UnixMs opened = 0;
    std::optional<UnixMs> closed;  // nothing while open
    std::vector<Vote> votes;       // in the order they arrived
};

// A question: what the teacher typed on the spot (a title) or prepared
// in a question file (a text, its first line its title, and options). A
// prepared question has no rounds until it is asked.
struct Question {
    int number = 1;
    std::string title;  // one line, may be empty: what lists and windows name it by
    AnswerKey key;
    int points = 1;
    CountingRule rule = CountingRule::Last;
    std::vector<Round> rounds;
    std::string text;                  // the question as asked, lines separated by '\n'; may be empty
    std::vector<std::string> options;  // the texts of A, B, ... (at most six, each may be empty)
    std::optional<int> seconds;        // the time limit; nothing: the lesson's

    // The text of the option of `code` (1..6), empty when it has none.
    std::string_view OptionText(std::int16_t code) const;

    bool Open() const { return !rounds.empty() && !rounds.back().closed; }
};

struct Lesson {
    std::string className;
    UnixMs started = 0;
    std::optional<UnixMs> ended;
    // No remote ID and no name is kept; voters are pseudonyms.
    bool anonymous = false;
    // Answered at least this share of the questions: present.
    int attendancePercent = 50;
    RevoteScoring revoteScoring = RevoteScoring::LastRound;
    // The time limit of a question that has none of its own; nothing: none.
    std::optional<int> defaultSeconds;
    std::vector<Pupil> roster;        // in roster order; empty when run without one
    std::vector<Question> questions;  // numbered 1, 2, ... in order
    // Votes that came while no question was open; they count for nothing.
    std::vector<Vote> betweenQuestions;

    const Question* FindQuestion(int number) const;
    Question* FindQuestion(int number);
};

// The pupils of a lesson's roster by their remotes' ID codes, built once so
// that finding each vote's pupil does not search the roster. It points into
// the roster: whoever changes the roster builds it again.
class RosterIndex {
public:
    RosterIndex() = default;
    explicit RosterIndex(const Lesson& lesson);

    // The roster entry of a voter (the first, should two share a remote),
    // or null: an unknown remote, an anonymous lesson.
    const Pupil* PupilOf(std::string_view voter) const;

private:
    std::unordered_map<std::string_view, const Pupil*> m_pupils;
};

// The vote that counts for each voter in a round under `rule`, in the order
// of the voters' first votes.
struct CountedVote {
    std::string voter;
    std::int16_t code = 0;
};
std::vector<CountedVote> CountedVotes(const Round& round, CountingRule rule);

// How a pupil stands on one question (the round the lesson's RevoteScoring
// says counts).
enum class Outcome {
    NotAnswered,
    Correct,   // the counted letter is in the key
    Wrong,     // it is not
    Unscored,  // answered a question without a key
};

struct QuestionAnswer {
    std::optional<std::int16_t> code;  // the counted letter's code
    Outcome outcome = Outcome::NotAnswered;
    int points = 0;
};

struct PupilResult {
    std::string voter;                    // ID code or pseudonym
    const Pupil* pupil = nullptr;         // roster entry, null for an unknown remote
    std::vector<QuestionAnswer> answers;  // one per question, in order
    int total = 0;
    int answered = 0;
    bool present = false;
};

// The count of a question's round.
struct RoundTally {
    int question = 0;
    int round = 0;
    std::array<int, Letters> perLetter{};  // counted votes per letter A..F
    int answered = 0;                      // voters counted
    int correct = 0;                       // of them, in the key
    int blank = 0;                         // roster pupils who did not answer
};

struct LessonResults {
    // Roster pupils in roster order, then the other voters (unknown remotes,
    // or every pseudonym) in the order of their first vote in a question.
    std::vector<PupilResult> pupils;
    std::vector<RoundTally> rounds;  // every round of every question, in order
    int maxPoints = 0;               // sum of the points of the opened questions with a key
};

// Scores per pupil and question and the counts per round. A question counts
// in the attendance once it has been opened.
LessonResults ComputeResults(const Lesson& lesson);
// `roster` is the lesson's own index.
RoundTally TallyRound(const Lesson& lesson, const RosterIndex& roster, const Question& question, const Round& round);

}  // namespace ombrivote::lesson
