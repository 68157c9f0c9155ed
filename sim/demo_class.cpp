/*
 * Plays a class pressing remotes at a simulated base, on a thread that runs for the life of the
 * DemoClass. About every 100 ms Answer reads the first LCD line; when a question opens or
 * registration starts it draws up a timetable of presses, and this and later looks send the ones
 * that are due. Registering and the destructor reach the thread through flags under m_mutex, while
 * the timetable and the random numbers stay local to it.
 */
#include "sim/demo_class.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace ombrivote::sim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the class looks at the LCD.
constexpr milliseconds LookEvery{100};

constexpr DemoPupil Class[] = {
    {0x12ABCD, "Ann Smith", "ann.smith@school.example"},
    {0x4A3F21, "Ben Okafor", "ben.okafor@school.example"},
    {0x0A1B2C, "Chloé Dubois", "chloe.dubois@school.example", true, true},
    {0x102031, "Dmitri Ivanov", "dmitri.ivanov@school.example"},
    {0x7E5591, "Emma Johansson", "emma.johansson@school.example"},
    {0x3C0FFE, "Farah Haddad", "farah.haddad@school.example"},
    {0x55AA01, "George O'Neill", "george.oneill@school.example"},
    {0x2468AC, "Hana Tanaka", "hana.tanaka@school.example"},
    {0x613B7D, "Isabel García", "isabel.garcia@school.example"},
    {0x0F00D5, "Jürgen Müller", "juergen.mueller@school.example"},
    {0x9C4E12, "Kwame Mensah", "kwame.mensah@school.example", true, true},
    {0x31D7A0, "Lena Schmidt", "lena.schmidt@school.example"},
    {0x1B2C3D, "Mateo Rossi", "mateo.rossi@school.example"},
    {0x6E0A44, "Nguyễn Thị Lan", "lan.nguyen@school.example"},
    {0x238F17, "Olivia Brown", "olivia.brown@school.example"},
    {0x5D6170, "Priya Patel", "priya.patel@school.example"},
    {0x0C9E28, "Quentin Leroy", "quentin.leroy@school.example"},
    {0x7A13B5, "Rosa Fernández", "rosa.fernandez@school.example"},
    {0x44D2E9, "Seán Murphy", "sean.murphy@school.example"},
    {0x19F03C, "Søren Nielsen", "soeren.nielsen@school.example", true, true},
    {0x3E7B81, "Tomasz Wójcik", "tomasz.wojcik@school.example"},
    {0x6B2A5F, "Uma Rao", "uma.rao@school.example"},
    {0x08C4D6, "Valentina Costa", "valentina.costa@school.example"},
    {0x52E19A, "Wei Zhang 张伟", "wei.zhang@school.example"},
    {0x2F6D03, "Ξένια Παπαδοπούλου", "xenia.papadopoulou@school.example"},
    {0x73A8C2, "Yusuf Demir", "yusuf.demir@school.example"},
    {0x0E5B97, "Zoë Martin", "zoe.martin@school.example"},
    // New to the class, with remotes the roster does not know yet.
    {0x4C31F8, "Aiko Sato", "aiko.sato@school.example", false},
    {0x661E2D, "Bruno Silva", "bruno.silva@school.example", false, true},
    {0x35B04A, "Carmen Ortiz", "carmen.ortiz@school.example", false},
};
static_assert(std::size(Class) == DemoClass::Remotes);

constexpr std::size_t Count(bool DemoPupil::*which, bool value)
{
    std::size_t n = 0;
    for (const DemoPupil& pupil : Class)
        n += pupil.*which == value;
    return n;
}
// Counted at compile time, so changing a pupil's flags without the matching constant of DemoClass
// stops the build.
static_assert(Count(&DemoPupil::onRoster, false) == DemoClass::NotOnTheRoster);
static_assert(Count(&DemoPupil::votesTwice, true) == DemoClass::VotingTwice);

struct PlannedPress {
    Clock::time_point at;
    std::uint32_t remote = 0;
    char answer = 'a';
};

// Answer sends from the front and stops at the first press still to come, so one out of order
// would hold back those behind it.
void SortByTime(std::vector<PlannedPress>& plan)
{
    std::sort(plan.begin(), plan.end(), [](const PlannedPress& a, const PlannedPress& b) { return a.at < b.at; });
}

// The class's answers to one question opened now: most remotes within a
// few seconds, most of them `right`, the pupils who vote twice once more,
// a few late, some never.
std::vector<PlannedPress> PlanAnswers(std::mt19937& random, Clock::time_point now)
{
    std::uniform_int_distribution<int> letter(0, 4);  // 'a'..'e'
    const char right = static_cast<char>('a' + letter(random));
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> soon(600, 6000);
    std::uniform_int_distribution<int> late(9000, 16000);
    // The right letter comes 65% of the time. Otherwise letters are drawn until one differs, which
    // spreads the rest evenly: about 8.75% for each of the other four.
    const auto answer = [&] {
        if (chance(random) < 0.65)
            return right;
        char other = right;
        while (other == right)
            other = static_cast<char>('a' + letter(random));
        return other;
    };
    std::vector<PlannedPress> plan;
    for (const DemoPupil& pupil : Class) {
        const double fate = chance(random);
        if (fate < 0.05)
            continue;  // does not answer
        // One draw settles the pupil's fate: 0.03 gives no answer, 0.10 a late one after 9 to 16
        // s, 0.50 one after 0.6 to 6 s. That makes about 5%, 10% and 85% of the class.
        const int afterMs = fate < 0.15 ? late(random) : soon(random);
        plan.push_back({now + milliseconds(afterMs), pupil.remote, answer()});
        // The second press follows 300 to 3000 ms after the first and draws its letter anew, so it
        // may change the answer. A first press at 2000 ms and a draw of 1000 put it at 2500 ms.
        if (pupil.votesTwice)
            plan.push_back({now + milliseconds(afterMs + soon(random) / 2), pupil.remote, answer()});
    }
    SortByTime(plan);
    return plan;
}

// Registration: the pupils come to the base one after another, in a
// shuffled order, each pressing a button, the ones who vote twice again
// before the next one comes.
std::vector<PlannedPress> PlanRegistration(std::mt19937& random, Clock::time_point now)
{
    std::vector<const DemoPupil*> order;
    for (const DemoPupil& pupil : Class)
        order.push_back(&pupil);
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_int_distribution<int> gap(400, 1200);
    std::uniform_int_distribution<int> letter(0, 5);  // 'a'..'f'
    std::vector<PlannedPress> plan;
    Clock::time_point at = now;
    for (const DemoPupil* pupil : order) {
        at += milliseconds(gap(random));
        plan.push_back({at, pupil->remote, static_cast<char>('a' + letter(random))});
        // A quarter of a gap is 100 to 300 ms, less than the 400 ms that at least pass before the
        // next pupil, so the repeat always comes first.
        if (pupil->votesTwice)
            plan.push_back(
                {at + milliseconds(gap(random) / 4), pupil->remote, static_cast<char>('a' + letter(random))});
    }
    SortByTime(plan);
    return plan;
}

}  // namespace

std::span<const DemoPupil> DemoClass::Pupils()
{
    return Class;
}

const std::vector<std::uint32_t>& DemoClass::RemoteIDs()
{
    // Built once, on the first call, in the table's order; the returned reference stays valid
    // afterwards.
    static const std::vector<std::uint32_t> ids = [] {
        std::vector<std::uint32_t> remotes;
        for (const DemoPupil& pupil : Class)
            remotes.push_back(pupil.remote);
        return remotes;
    }();
    return ids;
}

std::string DemoClass::StudentID(std::size_t index)
{
    // Index 0 gives 20240101 and index 29 gives 20240130; the index is not checked against the
    // table.
    return std::to_string(20240101 + index);
}

// Answer may run before this constructor returns, so the members it uses must be declared ahead of
// m_thread.
DemoClass::DemoClass(SimulatedBase& base, std::uint32_t seed, QuestionOpen questionOpen)
    : m_base(base), m_questionOpen(std::move(questionOpen)), m_thread([this, seed] { Answer(seed); })
{
}

DemoClass::~DemoClass()
{
    {
        // Set under the mutex so that the thread cannot miss it between testing the flag and going
        // to sleep. The lock is released before the join, since Answer needs it to wake and leave
        // its loop.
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
    // One engine serves every plan in turn, so the draws depend on the seed and on which plans
    // came before.
    std::mt19937 random(seed);
    bool open = false;
    bool registering = false;
    std::vector<PlannedPress> plan;
    std::size_t next = 0;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Gives up the mutex while it waits, which is when Registering and the destructor get in.
        // For the rest of the loop it is held, so m_questionOpen must not call Registering.
        m_wake.wait_for(lock, LookEvery, [this] { return m_stopping; });
        if (m_stopping)
            break;
        const bool nowOpen = m_questionOpen(m_base.LcdLines()[0]);
        // An open question wins over registration. When it closes with m_registering still set,
        // registration counts as newly begun and the whole class is planned again.
        const bool nowRegistering = m_registering && !nowOpen;
        const Clock::time_point now = Clock::now();
        // Only the change from closed to open makes a plan; planning at each look would keep
        // pushing the presses into the future.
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
        // `next` lasts from look to look, so no press is sent twice; one that falls between two
        // looks goes out at the later.
        for (; next < plan.size() && plan[next].at <= now; ++next)
            m_base.Press(plan[next].remote, plan[next].answer);
    }
}

}  // namespace ombrivote::sim
