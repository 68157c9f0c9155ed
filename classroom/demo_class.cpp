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

// The demo roster: a name and a school e-mail address per remote; the
// student IDs are numbered in roster order (DemoStudentID).
struct DemoPupil {
    std::string_view name;
    std::string_view email;
};

constexpr DemoPupil Pupils[] = {
    {"Ann Smith", "ann.smith@school.example"},
    {"Ben Okafor", "ben.okafor@school.example"},
    {"Chloé Dubois", "chloe.dubois@school.example"},
    {"Dmitri Ivanov", "dmitri.ivanov@school.example"},
    {"Emma Johansson", "emma.johansson@school.example"},
    {"Farah Haddad", "farah.haddad@school.example"},
    {"George O'Neill", "george.oneill@school.example"},
    {"Hana Tanaka", "hana.tanaka@school.example"},
    {"Isabel García", "isabel.garcia@school.example"},
    {"Jürgen Müller", "juergen.mueller@school.example"},
    {"Kwame Mensah", "kwame.mensah@school.example"},
    {"Lena Schmidt", "lena.schmidt@school.example"},
    {"Mateo Rossi", "mateo.rossi@school.example"},
    {"Nguyễn Thị Lan", "lan.nguyen@school.example"},
    {"Olivia Brown", "olivia.brown@school.example"},
    {"Priya Patel", "priya.patel@school.example"},
    {"Quentin Leroy", "quentin.leroy@school.example"},
    {"Rosa Fernández", "rosa.fernandez@school.example"},
    {"Seán Murphy", "sean.murphy@school.example"},
    {"Søren Nielsen", "soeren.nielsen@school.example"},
    {"Tomasz Wójcik", "tomasz.wojcik@school.example"},
    {"Uma Rao", "uma.rao@school.example"},
    {"Valentina Costa", "valentina.costa@school.example"},
    {"Wei Zhang 张伟", "wei.zhang@school.example"},
    {"Ξένια Παπαδοπούλου", "xenia.papadopoulou@school.example"},
    {"Yusuf Demir", "yusuf.demir@school.example"},
    {"Zoë Martin", "zoe.martin@school.example"},
    {"Aiko Sato", "aiko.sato@school.example"},
    {"Bruno Silva", "bruno.silva@school.example"},
    {"Carmen Ortiz", "carmen.ortiz@school.example"},
};
static_assert(std::size(Pupils) == DemoClass::Remotes);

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
        char other = right;
        while (other == right)
            other = static_cast<char>('a' + letter(random));
        return other;
    };
    std::vector<PlannedPress> plan;
    for (const std::uint32_t remote : DemoClass::RemoteIDs()) {
        const double fate = chance(random);
        if (fate < 0.05)
            continue;  // does not answer
        const int afterMs = fate < 0.15 ? late(random) : soon(random);
        plan.push_back({now + milliseconds(afterMs), remote, answer()});
        if (chance(random) < 0.12)
            plan.push_back({now + milliseconds(afterMs + soon(random) / 2), remote, answer()});
    }
    std::sort(plan.begin(), plan.end(), [](const PlannedPress& a, const PlannedPress& b) { return a.at < b.at; });
    return plan;
}

// Registration: the pupils come to the base one after another, in a
// shuffled order, each pressing a button once.
std::vector<PlannedPress> PlanRegistration(std::mt19937& random, Clock::time_point now)
{
    std::vector<std::uint32_t> order = DemoClass::RemoteIDs();
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_int_distribution<int> gap(400, 1200);
    std::uniform_int_distribution<int> letter(0, 5);  // 'a'..'f'
    std::vector<PlannedPress> plan;
    Clock::time_point at = now;
    for (const std::uint32_t remote : order) {
        at += milliseconds(gap(random));
        plan.push_back({at, remote, static_cast<char>('a' + letter(random))});
    }
    return plan;
}

}  // namespace

std::string DemoClass::DemoStudentID(std::size_t index)
{
    return std::to_string(20240101 + index);
}

const std::vector<std::uint32_t>& DemoClass::RemoteIDs()
{
    // The vote log demo's class, so that both demos show the same remotes.
    return votelog::DemoRemotes::RemoteIDs();
}

std::vector<lesson::Pupil> DemoClass::Roster()
{
    std::vector<lesson::Pupil> roster;
    for (std::size_t i = 0; i < std::size(Pupils); ++i) {
        const auto remote = static_cast<std::int32_t>(RemoteIDs().at(i));
        roster.push_back(
            {IdCodeText(remote), remote, std::string(Pupils[i].name), DemoStudentID(i), std::string(Pupils[i].email)});
    }
    return roster;
}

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

void DemoClass::Registering(bool registering)
{
    {
        std::lock_guard lock(m_mutex);
        m_registering = registering;
    }
    m_wake.notify_all();
}

void DemoClass::Answer(std::uint32_t seed)
{
    std::mt19937 random(seed);
    bool open = false;
    bool registering = false;
    std::vector<PlannedPress> plan;
    std::size_t next = 0;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, LookEvery, [this] { return m_stopping; });
        if (m_stopping)
            break;
        const bool nowOpen = QuestionOpen(m_base.LcdLines()[0]);
        const bool nowRegistering = m_registering && !nowOpen;
        const Clock::time_point now = Clock::now();
        if (nowOpen && !open) {
            plan = PlanAnswers(random, now);
            next = 0;
        } else if (nowRegistering && !registering) {
            plan = PlanRegistration(random, now);
            next = 0;
        } else if (!nowOpen && !nowRegistering) {
            plan.clear();
            next = 0;
        }
        open = nowOpen;
        registering = nowRegistering;
        for (; next < plan.size() && plan[next].at <= now; ++next)
            m_base.Press(plan[next].remote, plan[next].answer);
    }
}

}  // namespace ombrivote::classroom
