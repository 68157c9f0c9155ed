// The reports as a browser shows and prints them: headless Chromium opens
// each kind of page with every host name unresolvable and a proxy that
// counts any connection, prints it (a pupil's page on one A4 sheet, the
// handouts one sheet per pupil) and takes a screenshot that must show the
// answers' palette. The screenshots are kept in the build folder
// (report-screenshots/). Skipped, saying so, without chromium or pdfinfo.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "classroom/answer_palette.h"
#include "console/exit_status.h"
#include "tests/classroom/report_lessons.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, got);
        ::pclose(pipe);
    }
    return text;
}

bool Found(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A listening socket on the loopback that Chromium is given as its proxy:
// any request it made would connect here.
class CountingProxy {
public:
    CountingProxy()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_socket, 16) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~CountingProxy() { ::close(m_socket); }
    int Port() const { return m_port; }
    int Connections() const
    {
        int count = 0;
        for (int accepted; (accepted = ::accept(m_socket, nullptr, nullptr)) >= 0; ++count)
            ::close(accepted);
        return count;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

class ReportInChromium : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Found("chromium") || !Found("pdfinfo"))
            GTEST_SKIP() << "chromium or pdfinfo (poppler-utils) is not installed; scripts/install-deps installs them";
        testing::WriteReportTerm(m_lessons);
        const testing::ProgramRun run =
            testing::RunClass({"term", "7B Physics", "--folder", m_lessons.Path().string(), "--format", "report",
                               "--output", (m_work / "report").string()});
        ASSERT_EQ(run.status, console::ExitStatus::Ok) << run.err;
        const testing::ProgramRun lesson =
            testing::RunClass({"export", (m_lessons / "first.lesson").string(), "--format", "report", "--output",
                               (m_work / "report" / "lesson.html").string()});
        ASSERT_EQ(lesson.status, console::ExitStatus::Ok) << lesson.err;
        ASSERT_NE(m_proxy.Port(), 0);
    }

    // Chromium run headless on `page` with `what` (--print-to-pdf=..., --screenshot=...).
    void Chromium(const fs::path& page, const std::string& what)
    {
        const std::string command =
            "timeout 100 chromium --headless --disable-gpu --no-sandbox --no-first-run "
            "--disable-background-networking --disable-component-update --disable-sync --disable-extensions "
            "--host-resolver-rules='MAP * ~NOTFOUND' --proxy-server=127.0.0.1:"
            + std::to_string(m_proxy.Port()) + " --proxy-bypass-list='<-loopback>' --user-data-dir='"
            + (m_work / "profile").string() + "' --no-pdf-header-footer --window-size=900,1300 " + what + " 'file://"
            + page.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    int PdfPages(const fs::path& page)
    {
        const fs::path pdf = m_work / (page.stem().string() + ".pdf");
        Chromium(page, "--print-to-pdf='" + pdf.string() + "'");
        std::istringstream info(Output("pdfinfo '" + pdf.string() + "'"));
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("Pages:"))
                return std::stoi(line.substr(6));
        return -1;
    }

    testing::LessonFolder m_lessons;
    testing::LessonFolder m_work;
    CountingProxy m_proxy;
};

TEST_F(ReportInChromium, PagesPrintOneSheetPerPupilFetchNothingAndShowThePalette)
{
    const fs::path report = m_work / "report";
    EXPECT_EQ(PdfPages(report / "pupil-001.html"), 1);
    EXPECT_EQ(PdfPages(report / "handouts.html"), 3);  // the three pupils of the rosters
    EXPECT_GE(PdfPages(report / "index.html"), 1);

    const fs::path kept = fs::path(OMBRIVOTE_SCREENSHOTS);
    fs::create_directories(kept);
    // Each page kind's screenshot shows the colours its charts use: the
    // lines' two (blue, vermilion) everywhere, and the bars' for the
    // answers given.
    struct Case {
        const char* page;
        std::vector<int> colours;  // of AnswerPalette
    };
    for (const Case& c :
         {Case{"index.html", {1, 4, 5}}, Case{"pupil-001.html", {4, 5}}, Case{"lesson.html", {0, 1, 2}}}) {
        SCOPED_TRACE(c.page);
        const fs::path png = kept / (fs::path(c.page).stem().string() + ".png");
        fs::remove(png);
        Chromium(report / c.page, "--screenshot='" + png.string() + "'");
        ASSERT_TRUE(fs::exists(png));
        std::string command = std::string(OMBRIVOTE_PYTHON) + " " + OMBRIVOTE_PNG_COLOURS + " '" + png.string() + "'";
        for (const int colour : c.colours) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02x%02x%02x", AnswerPalette[colour].red, AnswerPalette[colour].green,
                          AnswerPalette[colour].blue);
            command += std::string(" ") + hex;
        }
        std::istringstream counts(Output(command));
        for (const int colour : c.colours) {
            int pixels = -1;
            counts >> pixels;
            EXPECT_GT(pixels, 20) << "colour " << colour;
        }
    }
    EXPECT_EQ(m_proxy.Connections(), 0);
}

}  // namespace
}  // namespace ombrivote::classroom
