// The reports as the program writes them from lesson files made by the
// store: the pages of a term and what they show, that they fetch nothing,
// that their charts are inline SVG with their numbers as text, the
// folder's rules (owner-only, a teacher's file never written over), and one
// lesson's report. Run with TZ=UTC.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "classroom/report_pages.h"
#include "console/exit_status.h"
#include "tests/classroom/report_lessons.h"
#include "tests/support/file_text.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;
using testing::FileText;
using testing::RunClass;

std::vector<std::string> TermReportWords(const fs::path& lessons, const fs::path& output)
{
    return {"term", "7B Physics", "--folder", lessons.string(), "--format", "report", "--output", output.string()};
}

// What each src, href, url( and @import of a page points to.
std::vector<std::string> References(const std::string& html)
{
    static const std::regex reference(
        R"re((?:src|href|xlink:href)\s*=\s*["']?([^"' >]*)|url\(\s*["']?([^"')]*)|@import)re", std::regex::icase);
    std::vector<std::string> found;
    for (auto at = std::sregex_iterator(html.begin(), html.end(), reference); at != std::sregex_iterator(); ++at)
        found.push_back((*at)[0].str() == "@import" ? "@import" : (*at)[1].str() + (*at)[2].str());
    return found;
}

class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteReportTerm(m_lessons); }

    testing::LessonFolder m_lessons;
    testing::LessonFolder m_outputs;
};

TEST_F(ReportFolder, TheTermsPagesAreOwnerOnlyAndHoldThePupilsOfTheRosterOnly)
{
    const fs::path report = m_outputs / "report";
    const testing::ProgramRun run = RunClass(TermReportWords(m_lessons.Path(), report));
    ASSERT_EQ(run.status, console::ExitStatus::Ok) << run.err;
    EXPECT_EQ(run.out, "");

    struct stat status {};
    ASSERT_EQ(::stat(report.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(report)) {
        names.insert(entry.path().filename().string());
        ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << entry.path();
    }
    // Three pupils of the rosters; the anonymous lesson's voters have no page.
    EXPECT_EQ(names, (std::set<std::string>{"index.html", "handouts.html", "pupil-001.html", "pupil-002.html",
                                            "pupil-003.html"}));

    const std::string index = FileText(report / "index.html");
    const std::string ann = FileText(report / "pupil-001.html");
    // Names and titles escaped, never as markup.
    for (const std::string* page : {&index, &ann}) {
        EXPECT_EQ(page->find(testing::OddName), std::string::npos);
        EXPECT_NE(page->find("Ann &lt;b&gt;&amp;amp; &quot;Lee&quot;"), std::string::npos);
    }
    EXPECT_NE(index.find("Question 1: Is 1 &lt; 2 &amp; &quot;true&quot;?"), std::string::npos);
    // The class page links each pupil's page; the anonymous lesson counts
    // in the class's figures.
    for (const char* link : {"href=\"pupil-001.html\"", "href=\"pupil-002.html\"", "href=\"pupil-003.html\""})
        EXPECT_NE(index.find(link), std::string::npos) << link;
    EXPECT_NE(index.find("2026-01-06 (anonymous)"), std::string::npos);
    EXPECT_EQ(ann.find("anonymous"), std::string::npos);
    // Ann: right twice and a poll answered in the first lesson (2 of 2
    // right), a wrong answer, a right one and none in the second.
    EXPECT_NE(ann.find("<td>2026-01-05</td><td>yes</td><td>2</td><td>0</td><td>0</td><td>2 of 2</td><td>100%</td>"),
              std::string::npos);
    EXPECT_NE(ann.find("<td>2026-01-07</td><td>yes</td><td>0</td><td>2</td><td>1</td><td>0 of 2</td><td>0%</td>"),
              std::string::npos);
}

TEST_F(ReportFolder, EveryPageFetchesNothingAndEveryChartIsInlineSvgWithItsNumbersAsText)
{
    const fs::path report = m_outputs / "report";
    ASSERT_EQ(RunClass(TermReportWords(m_lessons.Path(), report)).status, console::ExitStatus::Ok);
    const fs::path lessonPage = m_outputs / "lesson.html";
    const testing::ProgramRun lesson = RunClass(
        {"export", (m_lessons / "second.lesson").string(), "--format", "report", "--output", lessonPage.string()});
    ASSERT_EQ(lesson.status, console::ExitStatus::Ok) << lesson.err;

    std::vector<fs::path> pages{lessonPage};
    for (const fs::directory_entry& entry : fs::directory_iterator(report))
        pages.push_back(entry.path());
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.filename().string());
        const std::string html = FileText(page);
        EXPECT_EQ(html.find("<script"), std::string::npos);
        EXPECT_EQ(html.find("<img"), std::string::npos);
        EXPECT_EQ(html.find("<link"), std::string::npos);
        for (const std::string& reference : References(html))
            EXPECT_TRUE(reference.starts_with("#") || IsReportPageName(reference)) << reference;
        // Each chart is an <svg> in the page with text in it that is a figure.
        int charts = 0;
        for (std::size_t at = html.find("<svg class=\"chart"); at != std::string::npos;
             at = html.find("<svg class=\"chart", at + 1)) {
            ++charts;
            const std::string chart = html.substr(at, html.find("</svg>", at) - at);
            EXPECT_TRUE(std::regex_search(chart, std::regex(R"(<text[^>]*>[0-9]+(%| \([0-9]+%\)))")))
                << chart.substr(0, 300);
        }
        EXPECT_GE(charts, 1);
    }
    // The second lesson's first question: A once, B twice (one of them Cy's).
    const std::string one = FileText(lessonPage);
    EXPECT_NE(one.find(">1 (33%)</text>"), std::string::npos);
    EXPECT_NE(one.find(">2 (67%)</text>"), std::string::npos);
    EXPECT_NE(one.find("Question 1: Is 1 &lt; 2 &amp; &quot;true&quot;?"), std::string::npos);
}

// A folder of the teacher's is never written into; one of an earlier report
// is written again, its page of a pupil who is gone removed.
TEST_F(ReportFolder, AFolderHoldingOtherFilesIsRefusedAndAnEarlierReportIsReplaced)
{
    struct Case {
        const char* what;
        std::string name;  // a file there before
        std::string text;
        bool written;
    };
    const std::string earlier = "<!DOCTYPE html>\n" + std::string(ReportMark) + "\nold";
    const std::vector<Case> cases = {
        {"a teacher's file", "notes.txt", "my notes", false},
        {"a page not of a report", "index.html", "<!DOCTYPE html><p>my home page", false},
        {"a folder of the teacher's", "photos", "", false},
        {"an earlier report's page", "pupil-009.html", earlier, true},
        {"an earlier report's class page", "index.html", earlier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = m_outputs / c.what;
        fs::create_directory(folder);
        if (c.text.empty())
            fs::create_directory(folder / c.name);
        else
            std::ofstream(folder / c.name) << c.text;
        const testing::ProgramRun run = RunClass(TermReportWords(m_lessons.Path(), folder));
        if (!c.written) {
            EXPECT_EQ(run.status, console::ExitStatus::FileError);
            EXPECT_NE(run.err.find("\"" + c.name + "\", which is not a page of a report"), std::string::npos)
                << run.err;
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
            if (!c.text.empty())
                EXPECT_EQ(FileText(folder / c.name), c.text);
            continue;
        }
        EXPECT_EQ(run.status, console::ExitStatus::Ok) << run.err;
        EXPECT_FALSE(fs::exists(folder / "pupil-009.html"));
        EXPECT_NE(FileText(folder / "index.html").find("7B Physics"), std::string::npos);
    }

    // A file where the folder should be, and no --output at all.
    const fs::path file = m_outputs / "report.html";
    std::ofstream(file) << "mine";
    const testing::ProgramRun onFile = RunClass(TermReportWords(m_lessons.Path(), file));
    EXPECT_EQ(onFile.status, console::ExitStatus::FileError);
    EXPECT_NE(onFile.err.find("it is not a folder"), std::string::npos) << onFile.err;
    EXPECT_EQ(FileText(file), "mine");
    const testing::ProgramRun none =
        RunClass({"term", "7B Physics", "--folder", m_lessons.Path().string(), "--format", "report"});
    EXPECT_EQ(none.status, console::ExitStatus::Usage);
    EXPECT_NE(none.err.find("needs --output FOLDER"), std::string::npos) << none.err;
}

TEST(LessonReport, APreparedQuestionShowsItsTextAndOptionsEscapedWithTheRightOnesMarked)
{
    lesson::Lesson lesson = testing::ReportLesson(testing::ReportMonday, {"BA-", "AA-"});
    lesson.questions[0].text = "Light & shadow:\n<which> is true?";
    lesson.questions[0].options = {"It <bends>", "It reflects", ""};
    const std::string html = LessonReportHtml(lesson);
    EXPECT_NE(html.find("Light &amp; shadow:<br>&lt;which&gt; is true?"), std::string::npos) << html;
    EXPECT_NE(html.find("<li>It &lt;bends&gt;</li><li class=\"right\">It reflects</li><li></li>"), std::string::npos)
        << html;
    // A question typed on the spot lists no options.
    EXPECT_EQ(html.find("<ol", html.find("<ol") + 1), std::string::npos);
}

}  // namespace
}  // namespace ombrivote::classroom
