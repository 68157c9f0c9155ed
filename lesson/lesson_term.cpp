/*
 * Folds the lessons of one class into a term: figures of the whole class for each lesson, and
 * marks for each pupil. ReadTerm picks the lesson files by class and local day and loads them;
 * BuildTerm goes through them in the order given, scoring each lesson and matching its roster
 * entries to the pupils met so far through TermPupils. The order matters, as a later lesson
 * renames a pupil and can take over an ID code. An anonymous lesson adds its class figures only.
 */
#include "lesson/lesson_term.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <unordered_map>

#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "protocol/utf8.h"

namespace ombrivote::lesson {

namespace {

// The pupils of the term so far by each of their keys.
class TermPupils {
public:
    explicit TermPupils(std::vector<TermPupil>& pupils) : m_pupils(pupils) {}

    // The term's pupil that this roster entry is, or nothing.
    std::optional<std::size_t> Find(const Pupil& entry) const
    {
        // An empty key matches nothing; otherwise all pupils without a student ID would become
        // one.
        const auto found = [](const std::unordered_map<std::string, std::size_t>& keys, const std::string& key) {
            const auto at = key.empty() ? keys.end() : keys.find(key);
            return at == keys.end() ? std::nullopt : std::optional<std::size_t>(at->second);
        };
        // The keys are tried from the student ID down to the ID code. A pupil known with student
        // ID 7 is not matched by ID code to an entry with student ID 8, but is to an entry that
        // has neither student ID nor email.
        if (const auto pupil = found(m_byStudentID, entry.studentID))
            return pupil;
        // Another key does not match where the student_ids say that they
        // are two pupils, nor the ID code where the emails do.
        if (const auto pupil = found(m_byEmail, AsciiLower(entry.email));
            pupil && !(Has(*pupil, &TermPupil::studentID) && !entry.studentID.empty()))
            return pupil;
        if (const auto pupil = found(m_byIdCode, entry.idCode);
            pupil && !(Has(*pupil, &TermPupil::studentID) && !entry.studentID.empty())
            && !(Has(*pupil, &TermPupil::email) && !entry.email.empty()))
            return pupil;
        return std::nullopt;
    }

    // The pupil at `index` as `entry` names it now, found by its keys.
    void Update(std::size_t index, const Pupil& entry)
    {
        TermPupil& pupil = m_pupils[index];
        pupil.name = entry.name;
        // An entry that lacks a key does not wipe out one learned from an earlier lesson.
        if (!entry.studentID.empty())
            pupil.studentID = entry.studentID;
        if (!entry.email.empty())
            pupil.email = entry.email;
        pupil.idCode = entry.idCode;
        // A student ID or email keeps leading to the pupil who had it first, while an ID code
        // passes to whoever holds it latest, as a remote can change hands.
        if (!pupil.studentID.empty())
            m_byStudentID.emplace(pupil.studentID, index);
        if (!pupil.email.empty())
            m_byEmail.emplace(AsciiLower(pupil.email), index);
        m_byIdCode.insert_or_assign(pupil.idCode, index);
    }

private:
    bool Has(std::size_t index, std::string TermPupil::*field) const { return !(m_pupils[index].*field).empty(); }

    // The maps hold indexes into this vector, not pointers, because it can move its elements as it
    // grows.
    std::vector<TermPupil>& m_pupils;
    std::unordered_map<std::string, std::size_t> m_byStudentID, m_byEmail, m_byIdCode;
};

// The figures of the whole class in one lesson.
TermLesson FiguresOf(const std::filesystem::path& file, const Lesson& lesson, const LessonResults& results)
{
    TermLesson figures{file, lesson.className, lesson.started, lesson.anonymous};
    for (const Question& question : lesson.questions) {
        if (question.rounds.empty())
            continue;
        ++figures.questions;
        if (!question.key.Empty())
            ++figures.keyed;
    }
    figures.maxPoints = results.maxPoints;
    figures.rosterPupils = static_cast<int>(lesson.roster.size());
    // results.rounds holds every round in order: a question's last is the
    // last of its number.
    for (const RoundTally& tally : results.rounds) {
        const Question* question = lesson.FindQuestion(tally.question);
        if (!question)
            continue;
        // Tallies for questions 1, 1 and 2 make two entries: the second tally overwrites the
        // figures of the first, so the last round remains.
        if (figures.questionTallies.empty() || figures.questionTallies.back().number != tally.question)
            figures.questionTallies.push_back({question->number, question->title, question->key});
        TermQuestion& shown = figures.questionTallies.back();
        shown.perLetter = tally.perLetter;
        shown.answered = tally.answered;
        shown.correct = tally.correct;
    }
    for (const PupilResult& pupil : results.pupils) {
        figures.voters += pupil.answered > 0;
        figures.present += pupil.present;
        for (const QuestionAnswer& answer : pupil.answers) {
            figures.answers += answer.outcome == Outcome::Correct || answer.outcome == Outcome::Wrong;
            figures.correct += answer.outcome == Outcome::Correct;
        }
    }
    return figures;
}

int DaysInMonth(int year, int month)
{
    // month must be from 1 to 12, which IsCalendarDay makes sure of before it calls.
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

}  // namespace

Term BuildTerm(std::string className, std::vector<std::pair<std::filesystem::path, Lesson>> lessons)
{
    Term term;
    term.className = std::move(className);
    TermPupils pupils(term.pupils);
    for (std::size_t k = 0; k < lessons.size(); ++k) {
        const Lesson& lesson = lessons[k].second;
        const LessonResults results = ComputeResults(lesson);
        term.lessons.push_back(FiguresOf(lessons[k].first, lesson, results));
        // Done for anonymous lessons too, so that marks[k] belongs to lessons[k] for each pupil.
        for (TermPupil& pupil : term.pupils)
            pupil.marks.emplace_back();
        if (lesson.anonymous)
            continue;
        term.maxPoints += results.maxPoints;
        for (const PupilResult& result : results.pupils) {
            if (!result.pupil)
                continue;  // a remote not on the roster has no one to be in the term
            std::optional<std::size_t> index = pupils.Find(*result.pupil);
            // A second entry of the roster that is the same pupil is one of
            // its own.
            if (index && term.pupils[*index].marks[k].onRoster)
                index.reset();
            // A pupil first met in the third lesson, k = 2, starts with three marks, so that
            // marks[k] exists below.
            if (!index) {
                index = term.pupils.size();
                term.pupils.emplace_back().marks.resize(k + 1);
            }
            pupils.Update(*index, *result.pupil);
            // Taken only now, since adding a pupil can move the whole vector.
            TermPupil& pupil = term.pupils[*index];
            TermMark& mark = pupil.marks[k];
            mark.onRoster = true;
            mark.points = result.total;
            mark.answered = result.answered;
            mark.present = result.present;
            // Answers are matched to the lesson's questions by place. A question never opened is
            // passed over, so it does not count as not answered.
            for (std::size_t q = 0; q < result.answers.size() && q < lesson.questions.size(); ++q) {
                if (lesson.questions[q].rounds.empty())
                    continue;
                const Outcome outcome = result.answers[q].outcome;
                mark.correct += outcome == Outcome::Correct;
                mark.wrong += outcome == Outcome::Wrong;
                mark.notAnswered += outcome == Outcome::NotAnswered;
            }
            pupil.total += mark.points;
            pupil.lessonsPresent += mark.present;
            ++pupil.lessonsOnRoster;
        }
    }
    return term;
}

bool IsCalendarDay(std::string_view text)
{
    // The length is tested first, so that reading places 4 and 7 stays within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int fields[3] = {0, 0, 0};
    // Digits collect into year, month and day, each dash moving on to the next: 2024-02-29 gives
    // 2024, 2 and 29.
    for (std::size_t k = 0, field = 0; k < text.size(); ++k) {
        if (k == 4 || k == 7) {
            ++field;
            continue;
        }
        if (text[k] < '0' || text[k] > '9')
            return false;
        fields[field] = fields[field] * 10 + (text[k] - '0');
    }
    const auto [year, month, day] = fields;
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::string LocalDay(UnixMs time)
{
    const std::tm local = LocalTimeOf(time);
    char day[16];
    // tm_year counts from 1900 and tm_mon from 0. The padding with zeros lets ReadTerm compare
    // days as text.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day;
}

Term ReadTerm(const std::filesystem::path& folder, std::string_view className, const TermDays& days)
{
    FolderListing listing = ListLessons(folder);
    const std::string wanted = AsciiLower(className);
    std::vector<std::pair<std::filesystem::path, Lesson>> lessons;
    std::vector<std::string> errors = std::move(listing.errors);
    for (const LessonSummary& summary : listing.lessons) {
        if (AsciiLower(summary.className) != wanted)
            continue;
        const std::string day = LocalDay(summary.started);
        // Both ends are included, and an empty one sets no limit. For days written as LocalDay
        // writes them text order is date order: 2024-09-30 comes before 2024-10-01.
        if ((!days.from.empty() && day < days.from) || (!days.to.empty() && day > days.to))
            continue;
        std::string error;
        std::optional<Lesson> lesson = LoadLessonFile(summary.file, error);
        // A file that cannot be read costs its own lesson only; its line joins the listing's
        // errors in the term.
        if (!lesson) {
            errors.push_back(std::move(error));
            continue;
        }
        lessons.emplace_back(summary.file, std::move(*lesson));
    }
    Term term =
        BuildTerm(lessons.empty() ? std::string(className) : lessons.back().second.className, std::move(lessons));
    term.errors = std::move(errors);
    return term;
}

}  // namespace ombrivote::lesson
