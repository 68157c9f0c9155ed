// ombrivote-votes --roster: reading a roster. A class of 30 as a
// spreadsheet saves it (header, `;`, Windows-1252) and the largest roster
// the program takes (16 MB, about 275 000 pupils with student_id and
// email), in UTF-8 and in Windows-1252; the peak resident memory of the
// process after the large ones is printed as a counter.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "program/remote_id_code.h"
#include "roster/roster.h"
#include "roster/roster_file.h"

namespace ombrivote {
namespace {

// Up to `pupils` pupils from remote 0x100000 on, as many as `limit` bytes
// hold; `accent` is the names' "é" in the text's encoding.
std::string RosterText(std::int32_t pupils, std::size_t limit, const std::string& accent, char separator)
{
    std::string text =
        std::string("ID Code") + separator + "Name" + separator + "Student number" + separator + "E-mail\r\n";
    for (std::int32_t k = 0; k < pupils; ++k) {
        char line[160];
        const int length =
            std::snprintf(line, sizeof line, "%s%cRen%se Pupil %d%cS-%06d%cp%d@school.example\r\n",
                          IdCodeText(0x100000 + k).c_str(), separator, accent.c_str(), k, separator, k, separator, k);
        if (text.size() + static_cast<std::size_t>(length) > limit)
            break;
        text.append(line, static_cast<std::size_t>(length));
    }
    return text;
}

constexpr std::int32_t AsManyAsFit = 0xFFFFF;

double PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Parse(benchmark::State& state, const std::string& text)
{
    std::size_t pupils = 0;
    for (auto _ : state) {
        const roster::Roster::ParseResult parsed = roster::Roster::Parse(text);
        if (!parsed.roster) {
            state.SkipWithError(parsed.error.c_str());
            return;
        }
        pupils = parsed.roster->Size();
        benchmark::DoNotOptimize(pupils);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["pupils"] = static_cast<double>(pupils);
    state.counters["peak_rss_MB"] = PeakResidentMB();
}

void BM_ClassOf30Windows1252(benchmark::State& state)
{
    Parse(state, RosterText(30, roster::MaxRosterBytes, "\xE9", ';'));
}
BENCHMARK(BM_ClassOf30Windows1252)->Unit(benchmark::kMicrosecond);

void BM_Largest16MBUtf8(benchmark::State& state)
{
    Parse(state, RosterText(AsManyAsFit, roster::MaxRosterBytes, "\xC3\xA9", ','));
}
BENCHMARK(BM_Largest16MBUtf8)->Unit(benchmark::kMillisecond);

void BM_Largest16MBWindows1252(benchmark::State& state)
{
    Parse(state, RosterText(AsManyAsFit, roster::MaxRosterBytes, "\xE9", ';'));
}
BENCHMARK(BM_Largest16MBWindows1252)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivote

BENCHMARK_MAIN();
