/*
 * Turns a lesson's recorded votes into results and normalises the text and answer letters a lesson
 * keeps. ComputeResults drives the scoring: it indexes the roster by remote, has CountedVotes
 * reduce a round to one vote per voter, gets each round's counts from TallyRound, and then adds up
 * points and attendance per pupil. Letters, codes and key bits share one mapping, code minus
 * FirstCode, so LetterTexts, the mask and perLetter must stay in step. Results and RosterIndex
 * hold pointers into the lesson's roster, so the lesson must outlive them unchanged.
 */
#include "lesson/lesson_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "protocol/utf8.h"

namespace ombrivote::lesson {

namespace {
constexpr std::string_view LetterTexts[Letters] = {"A", "B", "C", "D", "E", "F"};
}

std::string_view LetterOf(std::int16_t code)
{
    if (code < FirstCode || code > LastCode)
        return {};
    return LetterTexts[code - FirstCode];
}

std::string PlainText(std::string_view text, std::size_t maxCharacters)
{
    std::string plain;
    std::size_t characters = 0;
    // NextCodePoint moves `pos` on; the loop itself advances only the character count. The limit
    // is therefore in code points, and the result can hold more bytes than `maxCharacters`.
    for (std::size_t pos = 0; pos < text.size() && characters < maxCharacters; ++characters) {
        const char32_t c = NextCodePoint(text, pos);
        AppendUtf8(plain, c < 0x20 || (c >= 0x7F && c <= 0x9F) ? U' ' : c);
    }
    return plain;
}

std::string PlainLines(std::string_view text, std::size_t maxCharacters)
{
    std::string plain;
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size() && characters < maxCharacters; ++characters) {
        char32_t c = NextCodePoint(text, pos);
        // A CR directly before an LF is swallowed and the LF read in its place, so the pair costs
        // one character of the limit: "a\r\nb" becomes "a\nb", three characters. A CR on its own
        // falls through to the control characters and becomes a space.
        if (c == U'\r' && pos < text.size() && text[pos] == '\n')
            c = NextCodePoint(text, pos);
        AppendUtf8(plain, c == U'\n' ? c : c < 0x20 || (c >= 0x7F && c <= 0x9F) ? U' ' : c);
    }
    return plain;
}

// The view points into `options`, so it lasts only until that option is changed or the vector
// reallocates.
std::string_view Question::OptionText(std::int16_t code) const
{
    const int index = code - FirstCode;
    return index >= 0 && static_cast<std::size_t>(index) < options.size() ? std::string_view(options[index])
                                                                          : std::string_view("");
}

std::optional<std::int16_t> CodeOfLetter(char letter)
{
    if (letter >= 'a' && letter <= 'f')
        return static_cast<std::int16_t>(letter - 'a' + FirstCode);
    if (letter >= 'A' && letter <= 'F')
        return static_cast<std::int16_t>(letter - 'A' + FirstCode);
    return std::nullopt;
}

std::optional<AnswerKey> AnswerKey::Parse(std::string_view letters)
{
    AnswerKey key;
    for (const char c : letters) {
        if (c == ',' || c == ' ')
            continue;
        const std::optional<std::int16_t> code = CodeOfLetter(c);
        if (!code)
            return std::nullopt;
        // Each letter sets one bit, so order and repeats leave no trace: "E,a,A" gives 16 + 1 =
        // 17, which Text() writes as "AE".
        key.m_mask |= static_cast<std::uint8_t>(1u << (*code - FirstCode));
    }
    // Text of nothing but commas and spaces gets through the loop and is refused here, like an
    // empty text.
    if (key.Empty())
        return std::nullopt;
    return key;
}

bool AnswerKey::Contains(std::int16_t code) const
{
    // The range test has to come first: a code below FirstCode would shift by a negative count,
    // which is undefined.
    return code >= FirstCode && code <= LastCode && (m_mask >> (code - FirstCode) & 1u) != 0;
}

// Removing the last letter leaves an empty key, which turns the question into an unscored one.
// Codes outside the range change nothing.
void AnswerKey::Toggle(std::int16_t code)
{
    if (code >= FirstCode && code <= LastCode)
        m_mask ^= static_cast<std::uint8_t>(1u << (code - FirstCode));
}

std::string AnswerKey::Text() const
{
    std::string text;
    for (std::int16_t code = FirstCode; code <= LastCode; ++code)
        if (Contains(code))
            text += LetterOf(code);
    return text;
}

std::string_view RuleName(CountingRule rule)
{
    return rule == CountingRule::First ? "first" : "last";
}

std::string_view RevoteScoringName(RevoteScoring scoring)
{
    return scoring == RevoteScoring::LastAnswered ? "last answered" : "last round";
}

// The names must match RevoteScoringName exactly, case included; change both functions together.
std::optional<RevoteScoring> RevoteScoringOfName(std::string_view name)
{
    if (name == "last round")
        return RevoteScoring::LastRound;
    if (name == "last answered")
        return RevoteScoring::LastAnswered;
    return std::nullopt;
}

std::optional<CountingRule> RuleOfName(std::string_view name)
{
    if (name == "last")
        return CountingRule::Last;
    if (name == "first")
        return CountingRule::First;
    return std::nullopt;
}

const Question* Lesson::FindQuestion(int number) const
{
    for (const Question& question : questions)
        if (question.number == number)
            return &question;
    return nullptr;
}

Question* Lesson::FindQuestion(int number)
{
    // Casting const away is sound here because this overload is only called on a lesson that is
    // not const itself.
    return const_cast<Question*>(std::as_const(*this).FindQuestion(number));
}

RosterIndex::RosterIndex(const Lesson& lesson)
{
    // An anonymous lesson's voters are pseudonyms, nobody's remote.
    if (lesson.anonymous)
        return;
    // The keys are views of the pupils' own idCode strings, so editing an ID code in place breaks
    // the index just as reallocating the roster does.
    m_pupils.reserve(lesson.roster.size());
    // A pupil without a remote yet is no voter.
    for (const Pupil& pupil : lesson.roster)
        if (!pupil.idCode.empty())
            m_pupils.try_emplace(pupil.idCode, &pupil);
}

const Pupil* RosterIndex::PupilOf(std::string_view voter) const
{
    const auto found = m_pupils.find(voter);
    return found == m_pupils.end() ? nullptr : found->second;
}

// "First" and "last" go by position in `votes`, not by the votes' times. With votes X:1, Y:2, X:3,
// Last gives X:3, Y:2 and First gives X:1, Y:2.
std::vector<CountedVote> CountedVotes(const Round& round, CountingRule rule)
{
    std::vector<CountedVote> counted;
    // Keyed by views of the round's own strings, not of those in `counted`, which move when that
    // vector grows.
    std::unordered_map<std::string_view, std::size_t> at;
    for (const Vote& vote : round.votes) {
        const auto [it, isNew] = at.try_emplace(vote.voter, counted.size());
        if (isNew)
            counted.push_back({vote.voter, vote.code});
        else if (rule == CountingRule::Last)
            counted[it->second].code = vote.code;
    }
    return counted;
}

RoundTally TallyRound(const Lesson& lesson, const RosterIndex& roster, const Question& question, const Round& round)
{
    RoundTally tally;
    tally.question = question.number;
    tally.round = round.number;
    int rosterAnswered = 0;
    for (const CountedVote& vote : CountedVotes(round, question.rule)) {
        if (vote.code >= FirstCode && vote.code <= LastCode)
            ++tally.perLetter[vote.code - FirstCode];
        ++tally.answered;
        if (question.key.Contains(vote.code))
            ++tally.correct;
        if (roster.PupilOf(vote.voter))
            ++rosterAnswered;
    }
    // Unknown remotes count as answered but not against the roster: 25 pupils and 22 voters, 2 of
    // them unknown, leave 25 - 20 = 5 blank. Pupils without a remote are always among the blank.
    tally.blank = lesson.anonymous ? 0 : static_cast<int>(lesson.roster.size()) - rosterAnswered;
    return tally;
}

LessonResults ComputeResults(const Lesson& lesson)
{
    LessonResults results;
    const RosterIndex roster(lesson);
    const std::size_t questionCount = lesson.questions.size();
    // Maps a voter to an index rather than a pointer, since new rows can move the vector. For the
    // same reason a reference from rowOf holds only until the next row is added.
    std::unordered_map<std::string, std::size_t> row;
    auto rowOf = [&](const std::string& voter, const Pupil* pupil) -> PupilResult& {
        const auto [it, isNew] = row.try_emplace(voter, results.pupils.size());
        if (isNew) {
            PupilResult result;
            result.voter = voter;
            result.pupil = pupil;
            result.answers.resize(questionCount);
            results.pupils.push_back(std::move(result));
        }
        return results.pupils[it->second];
    };
    // Roster rows are made before any vote is looked at, which keeps them in roster order and
    // gives pupils who never vote a row too.
    if (!lesson.anonymous)
        for (const Pupil& pupil : lesson.roster) {
            // A pupil without a remote yet has a row of its own, which no
            // vote reaches.
            if (pupil.idCode.empty()) {
                PupilResult result;
                result.pupil = &pupil;
                result.answers.resize(questionCount);
                results.pupils.push_back(std::move(result));
            } else {
                rowOf(pupil.idCode, &pupil);
            }
        }

    for (std::size_t q = 0; q < questionCount; ++q) {
        const Question& question = lesson.questions[q];
        if (!question.key.Empty() && !question.rounds.empty())
            results.maxPoints += question.points;
        for (const Round& round : question.rounds)
            results.rounds.push_back(TallyRound(lesson, roster, question, round));
        // Without a round there is no back() to take; the answers of this question stay
        // NotAnswered.
        if (question.rounds.empty())
            continue;
        // The last round scores; or, for each pupil, the last round that
        // pupil answered: the rounds from the last back, a pupil's first
        // counted vote met is theirs.
        std::vector<CountedVote> scored = CountedVotes(question.rounds.back(), question.rule);
        if (lesson.revoteScoring == RevoteScoring::LastAnswered) {
            std::unordered_set<std::string> seen;
            for (const CountedVote& vote : scored)
                seen.insert(vote.voter);
            // Starts one before the last round, whose voters are already in `scored`. If X and Y
            // answer round 1 and only X answers round 2, X keeps the round 2 vote and Y's comes
            // from round 1.
            for (auto round = question.rounds.rbegin() + 1; round != question.rounds.rend(); ++round)
                for (const CountedVote& vote : CountedVotes(*round, question.rule))
                    if (seen.insert(vote.voter).second)
                        scored.push_back(vote);
        }
        for (const CountedVote& vote : scored) {
            QuestionAnswer& answer = rowOf(vote.voter, roster.PupilOf(vote.voter)).answers[q];
            answer.code = vote.code;
            // The empty key is tested first: it contains no code, so an opinion poll would
            // otherwise mark everyone Wrong.
            if (question.key.Empty()) {
                answer.outcome = Outcome::Unscored;
            } else if (question.key.Contains(vote.code)) {
                answer.outcome = Outcome::Correct;
                answer.points = question.points;
            } else {
                answer.outcome = Outcome::Wrong;
            }
        }
    }

    const auto opened = std::count_if(lesson.questions.begin(), lesson.questions.end(),
                                      [](const Question& question) { return !question.rounds.empty(); });
    // Attendance is compared by cross-multiplying, so no rounding enters: at 50 percent of 5
    // opened questions, 2 answers give 200 against 250 and fall short, 3 give 300 and suffice.
    // Unscored answers count as answered.
    for (PupilResult& pupil : results.pupils) {
        for (const QuestionAnswer& answer : pupil.answers) {
            pupil.total += answer.points;
            if (answer.outcome != Outcome::NotAnswered)
                ++pupil.answered;
        }
        // No question asked: nobody can be marked present.
        pupil.present = opened > 0 && pupil.answered * 100 >= lesson.attendancePercent * opened;
    }
    return results;
}

}  // namespace ombrivote::lesson
