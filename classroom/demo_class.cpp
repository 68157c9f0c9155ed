/*
 * Plays a class answering on a simulated base. The constructor starts a thread that keeps looking
 * at the LCD; when a question opens, PlanAnswers draws a list of presses sorted by time, and
 * Answer sends each one once it is due. Closing the question drops the presses still planned.
 * Roster gives fixed names to the first remotes of the same ID list that the plan uses.
 */
#include "classroom/demo_class.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <string_view>

#include "program/remote_id_code.h"
#include "votelog/demo_remotes.h"

namespace ombrivote::classroom {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the class looks at the LCD.
constexpr milliseconds LookEvery{100};

// Roster gives the name at index i to the remote ID at index i.
constexpr std::string_view Names[] = {
    "Ann Smith",          "Ben Okafor",     "Chloé Dubois",  "Dmitri Ivanov", "Emma Johansson",  "Farah Haddad",
    "George O'Neill",     "Hana Tanaka",    "Isabel García", "Jürgen Müller", "Kwame Mensah",    "Lena Schmidt",
    "Mateo Rossi",        "Nguyễn Thị Lan", "Olivia Brown",  "Priya Patel",   "Quentin Leroy",   "Rosa Fernández",
    "Seán Murphy",        "Søren Nielsen",  "Tomasz Wójcik", "Uma Rao",       "Valentina Costa", "Wei Zhang 张伟",
    "Ξένια Παπαδοπούλου", "Yusuf Demir",    "Zoë Martin",    "Aiko Sato",
};
// 30 remotes less the 2 off the roster need exactly 28 names.
static_assert(std::size(Names) == DemoClass::Remotes - DemoClass::NotOnTheRoster);

// Whether the LCD's first line says a question is open ("Question 3 open",
// "Q 100 open").
bool QuestionOpen(const std::string& line)
{
    return line.rfind("Q", 0) == 0 && line.find(" open") != std::string::npos;
}

struct PlannedPress {
    Clock::time_point at;
    std::uint32_t remote = 0;
    char answer = 'a';
};

// The class's answers to one question opened now: most remotes within a
// few seconds, most of them `right`, a few twice, a few late, some never.
std::vector<PlannedPress> PlanAnswers(std::mt19937& random, Clock::time_point now)
{
    std::uniform_int_distribution<int> letter(0, 4);  // 'a'..'e'
    const char right = static_cast<char>('a' + letter(random));
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> soon(600, 6000);
    std::uniform_int_distribution<int> late(9000, 16000);
    const auto answer = [&] {
        if (chance(random) < 0.65)
            return right;
        // Draws again until the letter differs from the right one, so the other 35% are all wrong.
        char other = right;
        while (other == right)
            other = static_cast<char>('a' + letter(random));
        return other;
    };
    std::vector<PlannedPress> plan;
    for (const std::uint32_t remote : DemoClass::RemoteIDs()) {
        // One draw settles it: 0.03 stays silent, 0.1 answers late (9 to 16 s), 0.4 answers soon
        // (0.6 to 6 s).
        const double fate = chance(random);
        if (fate < 0.05)
            continue;  // does not answer
        const int afterMs = fate < 0.15 ? late(random) : soon(random);
        plan.push_back({now + milliseconds(afterMs), remote, answer()});
        // The second press comes 300 to 3000 ms after the first: 2000 and a draw of 3000 give
        // 3500. Its letter is drawn anew and may be the same.
        if (chance(random) < 0.12)
            plan.push_back({now + milliseconds(afterMs + soon(random) / 2), remote, answer()});
    }
    // Answer stops at the first press not yet due, so the plan must be in time order.
    std::sort(plan.begin(), plan.end(), [](const PlannedPress& a, const PlannedPress& b) { return a.at < b.at; });
    return plan;
}

}  // namespace

const std::vector<std::uint32_t>& DemoClass::RemoteIDs()
{
    // The vote log demo's class, so that both demos show the same remotes.
    return votelog::DemoRemotes::RemoteIDs();
}

std::vector<lesson::Pupil> DemoClass::Roster()
{
    std::vector<lesson::Pupil> roster;
    for (std::size_t i = 0; i < std::size(Names); ++i) {
        const auto remote = static_cast<std::int32_t>(RemoteIDs().at(i));
        roster.push_back({IdCodeText(remote), remote, std::string(Names[i]), "", ""});
    }
    return roster;
}

// m_thread is the last member, so the mutex, condition variable and flag exist before Answer uses
// them.
DemoClass::DemoClass(sim::SimulatedBase& base, std::uint32_t seed)
    : m_base(base), m_thread([this, seed] { Answer(seed); })
{
}

DemoClass::~DemoClass()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DemoClass::Answer(std::uint32_t seed)
{
    std::mt19937 random(seed);
    bool open = false;
    std::vector<PlannedPress> plan;
    std::size_t next = 0;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Releases the mutex while waiting, so the destructor can set the flag and end the wait
        // early.
        m_wake.wait_for(lock, LookEvery, [this] { return m_stopping; });
        if (m_stopping)
            break;
        const bool nowOpen = QuestionOpen(m_base.LcdLines()[0]);
        const Clock::time_point now = Clock::now();
        if (nowOpen && !open) {
            plan = PlanAnswers(random, now);
            next = 0;
        }
        if (!nowOpen) {
            plan.clear();
            next = 0;
        }
        open = nowOpen;
        // `next` outlives the pass, so each press is sent once.
        for (; next < plan.size() && plan[next].at <= now; ++next)
            m_base.Press(plan[next].remote, plan[next].answer);
    }
}

}  // namespace ombrivote::classroom
