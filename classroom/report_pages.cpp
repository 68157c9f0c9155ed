/*
 * Turns a term's or a lesson's figures into complete HTML pages held as strings, and writes a
 * term's pages into a folder. TermReport builds the class page, then one section per pupil, which
 * goes both into the handouts and into that pupil's own page; LessonReportHtml makes a single page
 * from the results it computes for one lesson. Both open with PageStart, which puts in the style,
 * the report mark and the patterns that the bar charts refer to, and close with PageEnd.
 * WriteReportFolder relies on that mark and on the page names to tell an earlier report's pages
 * from other files, and checks the whole folder before it writes a page.
 */
#include "classroom/report_pages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include "classroom/answer_palette.h"
#include "classroom/lesson_exports.h"
#include "classroom/owner_only_file.h"

namespace ombrivote::classroom {

namespace {

namespace fs = std::filesystem;
using lesson::Letters;

// Goes through the text once, so the '&' of an entity just written is not escaped again. Both
// kinds of quote are replaced too, which lets the result stand inside an attribute as well as
// between tags. The bytes of UTF-8 letters beyond ASCII match none of the cases and pass
// unchanged.
std::string Escaped(std::string_view text)
{
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '\'':
            html += "&#39;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

std::string Num(int value)
{
    return std::to_string(value);
}

// A whole per cent of `part` in `whole`, or nothing without a whole.
std::optional<int> Percent(int part, int whole)
{
    // No whole means no figure, which is not the same as 0%: tables show a dash for it and line
    // charts leave a gap.
    if (whole <= 0)
        return std::nullopt;
    // Adding half the divisor rounds to the nearest whole, halves upwards: 1 of 8 is (200 + 8) /
    // 16 = 13, and 1 of 3 is (200 + 3) / 6 = 33. The LL keeps the product from overflowing an int.
    return static_cast<int>((200LL * part + whole) / (2LL * whole));
}

// An en dash stands for a missing figure, so that a lesson without answers does not read as one
// where all were wrong.
std::string PercentText(std::optional<int> percent)
{
    return percent ? Num(*percent) + "%" : "\u2013";
}

std::string Hex(const PaletteColour& colour)
{
    // Room for '#', six digits and the closing null: each component must be at most 255, or
    // snprintf cuts the text short.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// A pattern over each letter's colour, so that bars tell apart in grey:
// diagonal, dots, horizontal, cross-hatch, vertical, reverse diagonal.
std::string PatternDefinitions()
{
    // One mark per letter, in the order of AnswerPalette; each is drawn within the 8 by 8 tile
    // that the pattern repeats.
    constexpr std::string_view Marks[Letters] = {
        R"(<path d="M0 8L8 0" stroke="#000" stroke-width="1.5"/>)",
        R"(<circle cx="4" cy="4" r="1.6" fill="#000"/>)",
        R"(<path d="M0 4H8" stroke="#000" stroke-width="1.5"/>)",
        R"(<path d="M0 8L8 0M0 0L8 8" stroke="#000" stroke-width="1"/>)",
        R"(<path d="M4 0V8" stroke="#000" stroke-width="1.5"/>)",
        R"(<path d="M0 0L8 8" stroke="#000" stroke-width="1.5"/>)",
    };
    // Zero size and absolute position keep the definitions out of the page's layout. The ids
    // answerA to answerF are what the bars' fills in AnswerBars name, so a change to them must be
    // made in both places.
    std::string svg = R"(<svg width="0" height="0" style="position:absolute" aria-hidden="true"><defs>)";
    for (int k = 0; k < Letters; ++k)
        svg += R"(<pattern id="answer)" + std::string(1, static_cast<char>('A' + k))
               + R"(" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="8" height="8" fill=")"
               + Hex(AnswerPalette[k]) + "\"/>" + std::string(Marks[k]) + "</pattern>";
    return svg + "</defs></svg>\n";
}

// In print each pupil's section ends its sheet, except the last one, which would otherwise push
// out a blank page. The class names here (pupil, chart, note, options, right) are those that the
// functions below write; renaming one on one side only loses its styling.
constexpr std::string_view Style = R"(<style>
body{font-family:sans-serif;margin:1.5em;color:#000;background:#fff}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.2em}
table{border-collapse:collapse;margin:.5em 0}
th,td{border:1px solid #888;padding:.2em .5em;text-align:right}
th:first-child,td:first-child{text-align:left}
svg.chart{display:block;max-width:100%;height:auto}
svg text{font-family:sans-serif}
figure{margin:.5em 0;break-inside:avoid}
.note{color:#333}
ol.options li.right{font-weight:bold}
ol.options li.right::after{content:" \2713"}
@page{size:A4;margin:12mm}
@media print{
 body{margin:0;font-size:8pt}
 a{color:#000;text-decoration:none}
 nav{display:none}
 section.pupil{break-after:page;page-break-after:always}
 section.pupil:last-child{break-after:auto;page-break-after:auto}
 svg.chart{max-height:70mm;width:auto}
 th,td{padding:.05em .3em}
}
</style>
)";

// Takes the title as plain text and escapes it here, so callers must not. The mark has to stay
// right behind the doctype, because WriteReportFolder looks for it in the first bytes of a file
// only. Leaves the body open for the caller to fill and to close with PageEnd.
std::string PageStart(std::string_view title)
{
    std::string html = "<!DOCTYPE html>\n";
    html += ReportMark;
    html += "\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" + Escaped(title) + "</title>\n";
    html += Style;
    html += "</head><body>\n" + PatternDefinitions();
    return html;
}

constexpr std::string_view PageEnd = "</body></html>\n";

// The bars of one question's answers A..F: each bar's count above it, the
// letter under it, the correct ones outlined with a tick.
std::string AnswerBars(const std::array<int, Letters>& perLetter, const lesson::AnswerKey& key)
{
    // Six slots of 56 from x = 12 end at 348, within the width of 360. Bars stand on y = 130 and
    // reach at most up to y = 24, which leaves room above the tallest one for its count.
    constexpr int Width = 360, Height = 170, Top = 24, Axis = 130, Slot = 56, Left = 12;
    // At least 1, so that a question nobody answered gives bars of no length instead of a division
    // by zero.
    const int most = std::max(1, *std::max_element(perLetter.begin(), perLetter.end()));
    int total = 0;
    for (const int count : perLetter)
        total += count;
    std::string svg = R"(<svg class="chart bars" role="img" viewBox="0 0 )" + Num(Width) + " " + Num(Height)
                      + R"(" width=")" + Num(Width) + R"(" height=")" + Num(Height)
                      + R"(" xmlns="http://www.w3.org/2000/svg">)";
    for (int k = 0; k < Letters; ++k) {
        const char letter = static_cast<char>('A' + k);
        // Keys number the letters from 1, so A is 1 while k is 0.
        const bool correct = key.Contains(static_cast<std::int16_t>(k + 1));
        // Scaled to the tallest bar, not to the number of answers: with 12 as the highest count,
        // 12 gives 106 units and 3 gives 3 * 106 / 12 = 26.
        const int length = perLetter[k] * (Axis - Top) / most;
        const int x = Left + k * Slot;
        // The x in the raw string's delimiter is needed because its text itself begins with a
        // bracket and a quote, which would end a plain raw string.
        svg += R"(<rect class="bar" x=")" + Num(x + 8) + R"(" y=")" + Num(Axis - length) + R"(" width=")"
               + Num(Slot - 16) + R"(" height=")" + Num(length) + R"(" fill="url(#answer)" + std::string(1, letter)
               + R"x()" stroke="#000" stroke-width=")x" + (correct ? "3" : "1") + "\"/>";
        // The share is of the sum of all bars and is left out when that sum is 0. Each share is
        // rounded by itself, so they need not add up to 100: three equal bars show 33% each.
        const std::optional<int> share = Percent(perLetter[k], total);
        svg += R"(<text class="count" x=")" + Num(x + Slot / 2) + R"(" y=")" + Num(Axis - length - 5)
               + R"(" text-anchor="middle" font-size="12">)" + Num(perLetter[k])
               + (share ? " (" + Num(*share) + "%)" : std::string()) + "</text>";
        svg += R"(<text x=")" + Num(x + Slot / 2) + R"(" y=")" + Num(Axis + 18)
               + R"(" text-anchor="middle" font-size="14" font-weight="bold">)" + std::string(1, letter)
               + (correct ? " \u2713" : "") + "</text>";
    }
    svg += R"(<line x1=")" + Num(Left) + R"(" y1=")" + Num(Axis) + R"(" x2=")" + Num(Left + Letters * Slot)
           + R"(" y2=")" + Num(Axis) + R"(" stroke="#000"/>)";
    if (!key.Empty())
        svg += R"(<text x=")" + Num(Left) + R"(" y=")" + Num(Height - 6)
               + R"(" font-size="11">Correct (outlined, ticked): )" + key.Text() + "</text>";
    return svg + "</svg>";
}

// The percents run parallel to the labels given to PercentLines: an entry that is missing must be
// pushed as nothing, not left out, or the later points move to the wrong lesson.
struct Series {
    std::string name;
    std::vector<std::optional<int>> percents;  // one per point, nothing for a gap
};

// Lines of per cents (0 to 100) over the lessons: the first solid with
// round marks, the second dashed with square ones, each point's figure
// written beside it, and a legend.
std::string PercentLines(const std::vector<std::string>& labels, const std::vector<Series>& lines)
{
    constexpr int Left = 40, Top = 30, PlotHeight = 160, Height = 240, Right = 20;
    const int points = static_cast<int>(labels.size());
    // The points share 560 units but stay at least 14 apart, so beyond 41 points the chart grows
    // wider instead: 11 points are 56 apart, while 61 points take 60 * 14 = 840 units and a width
    // of 900. A single point has no step and sits at the left edge, which also avoids dividing by
    // zero.
    const int step = points > 1 ? std::max(14, 560 / (points - 1)) : 0;
    const int width = Left + Right + std::max(560, step * std::max(0, points - 1));
    const auto xOf = [&](int k) { return Left + k * step; };
    // SVG's y grows downwards, so 100% is at y = 30, 50% at 110 and 0% at 190.
    const auto yOf = [&](int percent) { return Top + PlotHeight - percent * PlotHeight / 100; };
    std::string svg = R"(<svg class="chart lines" role="img" viewBox="0 0 )" + Num(width) + " " + Num(Height)
                      + R"(" width=")" + Num(width) + R"(" height=")" + Num(Height)
                      + R"(" xmlns="http://www.w3.org/2000/svg">)";
    for (const int percent : {0, 50, 100}) {
        svg += R"(<line x1=")" + Num(Left) + R"(" x2=")" + Num(width - Right) + R"(" y1=")" + Num(yOf(percent))
               + R"(" y2=")" + Num(yOf(percent)) + R"(" stroke="#aaa"/>)";
        svg += R"(<text x=")" + Num(Left - 4) + R"(" y=")" + Num(yOf(percent) + 4)
               + R"(" text-anchor="end" font-size="10">)" + Num(percent) + "%</text>";
    }
    // Leaves out labels so that each has about 40 units, rounding up: 11 points in 620 units show
    // every label, 41 points give (1640 + 619) / 620 = 3, so every third.
    const int every = std::max(1, (points * 40 + width - 1) / width);
    for (int k = 0; k < points; k += every)
        svg += R"(<text x=")" + Num(xOf(k)) + R"(" y=")" + Num(Top + PlotHeight + 16)
               + R"(" text-anchor="middle" font-size="10">)" + Escaped(labels[k]) + "</text>";
    // Indices into AnswerPalette, one per line. Dash, mark and label position are also chosen for
    // two lines, so a third series would not be drawn.
    constexpr std::size_t Colours[] = {4, 5};
    for (std::size_t line = 0; line < lines.size() && line < 2; ++line) {
        const std::string colour = Hex(AnswerPalette[Colours[line]]);
        std::string path;
        for (int k = 0; k < points && k < static_cast<int>(lines[line].percents.size()); ++k) {
            const std::optional<int> percent = lines[line].percents[k];
            // A gap ends the current polyline and the next figure begins a new one, so that no
            // line is drawn across a lesson without a figure.
            if (!percent) {
                if (!path.empty())
                    svg += R"(<polyline fill="none" stroke=")" + colour + R"(" stroke-width="2.5")"
                           + (line == 1 ? R"( stroke-dasharray="7 4")" : "") + R"( points=")" + path + "\"/>";
                path.clear();
                continue;
            }
            path += (path.empty() ? "" : " ") + Num(xOf(k)) + "," + Num(yOf(*percent));
        }
        // The last run has no gap behind it to write it out.
        if (!path.empty())
            svg += R"(<polyline fill="none" stroke=")" + colour + R"(" stroke-width="2.5")"
                   + (line == 1 ? R"( stroke-dasharray="7 4")" : "") + R"( points=")" + path + "\"/>";
        // The marks come after the lines because SVG paints in document order, and they must lie
        // on top. They also make a figure between two gaps visible, since a polyline of one point
        // draws nothing.
        for (int k = 0; k < points && k < static_cast<int>(lines[line].percents.size()); ++k) {
            const std::optional<int> percent = lines[line].percents[k];
            if (!percent)
                continue;
            const int x = xOf(k), y = yOf(*percent);
            svg += line == 0 ? R"(<circle cx=")" + Num(x) + R"(" cy=")" + Num(y) + R"(" r="4" fill=")" + colour
                                   + R"(" stroke="#000"/>)"
                             : R"(<rect x=")" + Num(x - 4) + R"(" y=")" + Num(y - 4)
                                   + R"(" width="8" height="8" fill=")" + colour + R"(" stroke="#000"/>)";
            // The first line's figures go above their marks and the second's below, so that both
            // can be read where the lines meet.
            svg += R"(<text class="value" x=")" + Num(x) + R"(" y=")" + Num(line == 0 ? y - 8 : y + 16)
                   + R"(" text-anchor="middle" font-size="10">)" + Num(*percent) + "%</text>";
        }
        const int legendX = Left + static_cast<int>(line) * 260;
        svg += R"(<line x1=")" + Num(legendX) + R"(" y1="12" x2=")" + Num(legendX + 30)
               + R"(" y2="12" stroke-width="2.5" stroke=")" + colour + "\""
               + (line == 1 ? R"( stroke-dasharray="7 4")" : "") + "/>";
        svg +=
            R"(<text x=")" + Num(legendX + 36) + R"(" y="16" font-size="12">)" + Escaped(lines[line].name) + "</text>";
    }
    return svg + "</svg>";
}

// Puts `text` in as it is, since some cells hold a link: whatever comes from a name or title must
// be escaped by the caller.
std::string Cell(std::string_view text, std::string_view tag = "td")
{
    return "<" + std::string(tag) + ">" + std::string(text) + "</" + std::string(tag) + ">";
}

// A text of several lines, escaped, its line ends as line breaks.
std::string EscapedLines(std::string_view text)
{
    std::string html;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // Each line is escaped before its break is added, or the break itself would show as text.
        // A text without '\n' comes back in one piece, and an empty one gives an empty result.
        html += Escaped(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return html;
        html += "<br>";
        start = end + 1;
    }
}

// Returns HTML with the title already escaped, unlike LessonLabel and PupilName, whose plain text
// the callers escape.
std::string QuestionName(int number, std::string_view title)
{
    std::string name = "Question " + Num(number);
    if (!title.empty())
        name += ": " + Escaped(title);
    return name;
}

// Counts from 1 and pads to three digits, so index 0 is pupil-001.html and index 999 is
// pupil-1000.html. IsReportPageName must accept whatever this makes, or a later report would
// refuse the folder. The buffer holds even a number of 20 digits.
std::string PupilPageName(std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "pupil-%03zu.html", index + 1);
    return name;
}

// The lesson's day and class as the tables name it.
std::string LessonLabel(const lesson::TermLesson& figures)
{
    return lesson::LocalDay(figures.started) + (figures.anonymous ? " (anonymous)" : "");
}

// Present of the class: of the roster, or of those who answered without one.
std::optional<int> AttendancePercent(const lesson::TermLesson& figures)
{
    // With 24 present, a roster of 30 gives 80%. An anonymous lesson is measured against its
    // voters even if it has a roster.
    return Percent(figures.present,
                   figures.rosterPupils > 0 && !figures.anonymous ? figures.rosterPupils : figures.voters);
}

// Plain text, not HTML. A pupil without a name is shown by the remote's code, so that the row and
// the page still have a heading.
std::string PupilName(const lesson::TermPupil& pupil)
{
    return pupil.name.empty() ? "Remote " + pupil.idCode : pupil.name;
}

// A pupil's page: the body of its section.
std::string PupilSection(const lesson::Term& term, const lesson::TermPupil& pupil)
{
    // Only the section, without page start or end, because TermReport uses the same text in the
    // handouts and in the pupil's own page.
    std::string html = "<section class=\"pupil\">\n<h1>" + Escaped(PupilName(pupil)) + "</h1>\n";
    html += "<p>" + Escaped(term.className);
    if (!pupil.studentID.empty())
        html += " \u00b7 student ID " + Escaped(pupil.studentID);
    html += " \u00b7 present in " + Num(pupil.lessonsPresent) + " of " + Num(pupil.lessonsOnRoster) + " lessons"
            + " \u00b7 " + Num(pupil.total) + " points of " + Num(term.maxPoints) + "</p>\n";
    std::vector<std::string> labels;
    Series own{"Answers right: " + PupilName(pupil), {}};
    Series classs{"Answers right: the class", {}};
    std::string rows;
    for (std::size_t k = 0; k < term.lessons.size(); ++k) {
        const lesson::TermLesson& figures = term.lessons[k];
        // Skipped before anything is pushed, so labels, both series and the table rows stay in
        // step. The marks are still indexed by k, so they need one entry for every lesson of the
        // term, the anonymous ones included.
        if (figures.anonymous)
            continue;
        const lesson::TermMark& mark = pupil.marks[k];
        // Drops the first five characters of the day to keep the label short; a shorter day would
        // make substr throw.
        labels.push_back(lesson::LocalDay(figures.started).substr(5));
        classs.percents.push_back(Percent(figures.correct, figures.answers));
        // Questions not answered do not lower the share: 6 right, 2 wrong and 4 not answered give
        // 75%. A lesson whose roster lacks the pupil leaves a gap in the pupil's line, while the
        // class's line goes on.
        const bool answered = mark.onRoster && mark.correct + mark.wrong > 0;
        own.percents.push_back(answered ? Percent(mark.correct, mark.correct + mark.wrong) : std::nullopt);
        rows += "<tr>" + Cell(Escaped(LessonLabel(figures)));
        // One cell spans the six columns after the lesson's, so a change in the number of columns
        // has to change the span too.
        if (!mark.onRoster) {
            rows += "<td colspan=\"6\">not on this lesson's roster</td></tr>\n";
            continue;
        }
        rows += Cell(mark.present ? "yes" : "no") + Cell(Num(mark.correct)) + Cell(Num(mark.wrong))
                + Cell(Num(mark.notAnswered)) + Cell(Num(mark.points) + " of " + Num(figures.maxPoints))
                + Cell(PercentText(Percent(mark.correct, mark.correct + mark.wrong))) + "</tr>\n";
    }
    html += "<figure>" + PercentLines(labels, {own, classs}) + "</figure>\n";
    html += "<table><thead><tr>" + Cell("Lesson", "th") + Cell("Present", "th") + Cell("Right", "th")
            + Cell("Wrong", "th") + Cell("Not answered", "th") + Cell("Points", "th") + Cell("Answers right", "th")
            + "</tr></thead><tbody>\n" + rows + "</tbody></table>\n</section>\n";
    return html;
}

// The links are relative and work only among pages in one folder, so the single page of
// LessonReportHtml goes without them. The print style hides them.
std::string Navigation()
{
    return "<nav><a href=\"index.html\">The class</a> \u00b7 <a href=\"handouts.html\">Every pupil, to "
           "print</a></nav>\n";
}

// Points into the term's own questions and copies nothing, so it may not outlive the term;
// `lesson` is the index of the question's lesson there.
struct HardQuestion {
    std::size_t lesson = 0;
    const lesson::TermQuestion* question = nullptr;
    int percent = 0;
};

// Needs at least one lesson, since it reads the first and the last; TermReport sees to that before
// it calls. Anonymous lessons count here, unlike in PupilSection.
std::string ClassPage(const lesson::Term& term)
{
    const std::string title = term.className + " \u2013 the term";
    std::string html = PageStart(title) + Navigation() + "<h1>" + Escaped(title) + "</h1>\n";
    html += "<p>" + Num(static_cast<int>(term.lessons.size())) + " lessons, from "
            + lesson::LocalDay(term.lessons.front().started) + " to " + lesson::LocalDay(term.lessons.back().started)
            + ", " + Num(static_cast<int>(term.pupils.size())) + " pupils.</p>\n";

    std::vector<std::string> labels;
    Series attendance{"Present (% of the class)", {}};
    Series right{"Answers right (% of the answers)", {}};
    std::string rows;
    std::vector<HardQuestion> hard;
    for (std::size_t k = 0; k < term.lessons.size(); ++k) {
        const lesson::TermLesson& figures = term.lessons[k];
        labels.push_back(lesson::LocalDay(figures.started).substr(5));
        attendance.percents.push_back(AttendancePercent(figures));
        right.percents.push_back(Percent(figures.correct, figures.answers));
        rows += "<tr>" + Cell(Escaped(LessonLabel(figures))) + Cell(Num(figures.questions)) + Cell(Num(figures.present))
                + Cell(PercentText(AttendancePercent(figures)))
                + Cell(PercentText(Percent(figures.correct, figures.answers))) + "</tr>\n";
        // Without a key no answer is right or wrong, so such a question would rank as hard for no
        // reason. The test for answers also ensures that Percent returns a value to dereference.
        for (const lesson::TermQuestion& question : figures.questionTallies)
            if (!question.key.Empty() && question.answered > 0)
                hard.push_back({k, &question, *Percent(question.correct, question.answered)});
    }
    html += "<h2>Attendance and answers right, lesson by lesson</h2>\n<figure>"
            + PercentLines(labels, {attendance, right}) + "</figure>\n";
    html += "<table><thead><tr>" + Cell("Lesson", "th") + Cell("Questions", "th") + Cell("Present", "th")
            + Cell("Present (%)", "th") + Cell("Answers right", "th") + "</tr></thead><tbody>\n" + rows
            + "</tbody></table>\n";

    constexpr std::size_t Hardest = 5;
    // Stable, so that questions with the same per cent keep the term's order and the choice of
    // five does not vary between runs.
    std::stable_sort(hard.begin(), hard.end(),
                     [](const HardQuestion& a, const HardQuestion& b) { return a.percent < b.percent; });
    if (hard.size() > Hardest)
        hard.resize(Hardest);
    html += "<h2>The hardest questions</h2>\n";
    if (hard.empty())
        html += "<p class=\"note\">No question with a key was answered.</p>\n";
    for (const HardQuestion& question : hard)
        html += "<figure><figcaption>" + Escaped(LessonLabel(term.lessons[question.lesson])) + ", "
                + QuestionName(question.question->number, question.question->title) + " \u2013 " + Num(question.percent)
                + "% right of " + Num(question.question->answered) + " answers</figcaption>"
                + AnswerBars(question.question->perLetter, question.question->key) + "</figure>\n";

    html += "<h2>The pupils</h2>\n";
    if (term.pupils.empty())
        html += "<p class=\"note\">Every lesson was anonymous: the report has no pupils.</p>\n";
    else
        html += "<table><thead><tr>" + Cell("Pupil", "th") + Cell("Points (of " + Num(term.maxPoints) + ")", "th")
                + Cell("Present", "th") + "</tr></thead><tbody>\n";
    // The link is made from the pupil's index, as TermReport makes the page's name: both must go
    // through term.pupils in the same order, or a name would lead to another pupil's page.
    for (std::size_t k = 0; k < term.pupils.size(); ++k) {
        const lesson::TermPupil& pupil = term.pupils[k];
        html += "<tr>" + Cell("<a href=\"" + PupilPageName(k) + "\">" + Escaped(PupilName(pupil)) + "</a>")
                + Cell(Num(pupil.total)) + Cell(Num(pupil.lessonsPresent) + " of " + Num(pupil.lessonsOnRoster))
                + "</tr>\n";
    }
    if (!term.pupils.empty())
        html += "</tbody></table>\n";
    return html + std::string(PageEnd);
}

}  // namespace

std::vector<ReportPage> TermReport(const lesson::Term& term)
{
    // A term without lessons gives no pages at all, not an empty class page.
    std::vector<ReportPage> pages;
    if (term.lessons.empty())
        return pages;
    pages.push_back({"index.html", ClassPage(term)});
    std::string handouts = PageStart(term.className + " \u2013 every pupil") + Navigation();
    // Kept apart until the handouts are complete, so that one pass builds each section once for
    // both uses and the handouts still come before the pupils' pages.
    std::vector<ReportPage> pupils;
    for (std::size_t k = 0; k < term.pupils.size(); ++k) {
        const lesson::TermPupil& pupil = term.pupils[k];
        const std::string section = PupilSection(term, pupil);
        handouts += section;
        pupils.push_back({PupilPageName(k), PageStart(PupilName(pupil) + " \u2013 " + term.className) + Navigation()
                                                + section + std::string(PageEnd)});
    }
    pages.push_back({"handouts.html", handouts + std::string(PageEnd)});
    std::move(pupils.begin(), pupils.end(), std::back_inserter(pages));
    return pages;
}

std::string LessonReportHtml(const lesson::Lesson& lesson)
{
    const lesson::LessonResults results = ComputeResults(lesson);
    const std::string title = LessonTitle(lesson);
    std::string html = PageStart(title) + "<h1>" + Escaped(title) + "</h1>\n";
    html += lesson.anonymous ? "<p>An anonymous lesson: the class's answers only.</p>\n" : "";
    for (const lesson::Question& question : lesson.questions) {
        // A question that was never put to the class has nothing to show.
        if (question.rounds.empty())
            continue;
        // The last match wins: of a question asked in several rounds, the chart and figures are
        // those of the round that comes last in the results, and the caption then names it.
        const lesson::RoundTally* last = nullptr;
        for (const lesson::RoundTally& tally : results.rounds)
            if (tally.question == question.number)
                last = &tally;
        if (!last)
            continue;
        html += "<figure><figcaption><strong>" + QuestionName(question.number, question.title) + "</strong> \u2013 "
                + Num(last->answered) + " answers";
        if (!question.key.Empty())
            html += ", " + PercentText(Percent(last->correct, last->answered)) + " right, key " + question.key.Text()
                    + ", " + Num(question.points) + " points";
        else
            html += ", no key";
        if (question.rounds.size() > 1)
            html += " (round " + Num(last->round) + ")";
        html += "</figcaption>";
        // A prepared question: its text, and each option's text beside its
        // letter, the right ones marked.
        if (!question.text.empty())
            html += "<p class=\"question-text\">" + EscapedLines(question.text) + "</p>\n";
        // The list numbers its items A, B, C by itself, so the options must be written in their
        // own order to match the letters of the key and of the bars.
        if (!question.options.empty()) {
            html += "<ol class=\"options\" type=\"A\">";
            for (std::size_t k = 0; k < question.options.size(); ++k)
                html += std::string(question.key.Contains(static_cast<std::int16_t>(k + 1)) ? "<li class=\"right\">"
                                                                                            : "<li>")
                        + Escaped(question.options[k]) + "</li>";
            html += "</ol>\n";
        }
        html += AnswerBars(last->perLetter, question.key) + "</figure>\n";
    }
    if (!lesson.anonymous && !lesson.roster.empty()) {
        html += "<h2>The pupils</h2>\n<table><thead><tr>" + Cell("Pupil", "th") + Cell("Right", "th")
                + Cell("Wrong", "th") + Cell("Not answered", "th")
                + Cell("Points (of " + Num(results.maxPoints) + ")", "th") + Cell("Present", "th")
                + "</tr></thead><tbody>\n";
        for (const lesson::PupilResult& pupil : results.pupils) {
            // A result that belongs to no pupil of the roster has no name to show and gets no row.
            if (!pupil.pupil)
                continue;
            int right = 0, wrong = 0, none = 0;
            // Answers and questions are matched by position, and the loop stops at the shorter of
            // the two. Questions without a round are passed over, so that they do not count as not
            // answered.
            for (std::size_t q = 0; q < pupil.answers.size() && q < lesson.questions.size(); ++q) {
                if (lesson.questions[q].rounds.empty())
                    continue;
                right += pupil.answers[q].outcome == lesson::Outcome::Correct;
                wrong += pupil.answers[q].outcome == lesson::Outcome::Wrong;
                none += pupil.answers[q].outcome == lesson::Outcome::NotAnswered;
            }
            html += "<tr>" + Cell(Escaped(pupil.pupil->name)) + Cell(Num(right)) + Cell(Num(wrong)) + Cell(Num(none))
                    + Cell(Num(pupil.total)) + Cell(pupil.present ? "yes" : "no") + "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    return html + std::string(PageEnd);
}

bool IsReportPageName(std::string_view name)
{
    if (name == "index.html" || name == "handouts.html")
        return true;
    constexpr std::string_view Start = "pupil-", End = ".html";
    // The length must exceed both fixed parts together, so at least one digit is needed:
    // "pupil-.html" has exactly 11 characters and is refused. Without this test the two parts
    // could also overlap in a short name.
    if (name.size() <= Start.size() + End.size() || name.substr(0, Start.size()) != Start
        || name.substr(name.size() - End.size()) != End)
        return false;
    const std::string_view digits = name.substr(Start.size(), name.size() - Start.size() - End.size());
    // Any number of digits will do, as a class of 1000 or more gets names longer than three
    // digits.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WriteReportFolder(const fs::path& folder, const std::vector<ReportPage>& pages)
{
    std::error_code error;
    // Looks at the path itself and does not follow a symbolic link, so a link is refused even when
    // it leads to a folder.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::exists(status) && !fs::is_directory(status))
        return "it is not a folder";
    // create_directories also returns false when there was nothing to make, so only a set error
    // counts as a failure. Missing parent folders are made too.
    if (!fs::exists(status) && !fs::create_directories(folder, error) && error)
        return error.message();
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        return error.message();
    // Every file there must be a page of an earlier report (or what a page
    // being written left): anything else is the teacher's, and stays.
    std::vector<fs::path> earlier;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        std::string name = path.filename().string();
        const bool part = name.size() > 5 && name.substr(name.size() - 5) == ".part";
        if (part)
            name.resize(name.size() - 5);
        // The doctype and its line end take 16 bytes before the mark, so 32 more than the mark's
        // length is enough to find it. Until a file is read the text is all zeros, so whatever is
        // not read, such as a subfolder or a file with another name, fails the test for the mark
        // below.
        std::string start(ReportMark.size() + 32, '\0');
        if (!part && entry->is_regular_file(error) && IsReportPageName(name)) {
            std::ifstream file(path, std::ios::binary);
            file.read(start.data(), static_cast<std::streamsize>(start.size()));
            start.resize(static_cast<std::size_t>(file.gcount()));
        }
        // A page's name with .part behind it is let through without a look inside, as a
        // half-written page may not hold the mark yet. It is not put among the earlier pages, so
        // the removal at the end passes it by.
        if (part && IsReportPageName(name))
            continue;
        // The name alone is not enough: a teacher's own index.html without the mark also stops the
        // report.
        if (start.find(ReportMark) == std::string::npos)
            return "it holds \"" + path.filename().string()
                   + "\", which is not a page of a report: give an empty folder, or one that holds an earlier "
                     "report only";
        earlier.push_back(path);
    }
    // An error while listing ends the loop early, and a folder seen only in part must not be
    // written to.
    if (error)
        return error.message();
    // Stops at the first page that fails. Pages written before it stay, and nothing of the earlier
    // report has been removed yet.
    for (const ReportPage& page : pages)
        if (std::string why = WriteOwnerOnlyFile(folder / page.name, page.html); !why.empty())
            return why;
    // The pages of pupils that the earlier report had and this one has not.
    for (const fs::path& path : earlier) {
        const std::string name = path.filename().string();
        if (std::none_of(pages.begin(), pages.end(), [&name](const ReportPage& page) { return page.name == name; }))
            fs::remove(path, error);
    }
    return {};
}

}  // namespace ombrivote::classroom
