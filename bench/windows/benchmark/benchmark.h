// The part of Google Benchmark's interface that the protocol benchmarks use,
// for the Windows build: Debian packages Google Benchmark for Linux only, so
// a MinGW-w64 build takes this header in its place and the benchmarks build
// unchanged. It measures as the library does: each benchmark runs for a
// fixed number of iterations, or, without one, doubles its iterations until
// the timed part lasts half a second; it prints the time per iteration
// (real or this thread's CPU time), the iterations and the counters.
// The real time is the steady clock's over the timed parts alone. The CPU
// time is read apart, once before the loop and once after it: reading it
// takes some 60 us under Wine (20 us of them CPU), more than many a timed
// part, so it is never read at a pause or a resume. A benchmark that pauses
// has the CPU time of its paused parts counted in, and says so.
#pragma once

#include <windows.h>
#if defined(_MSC_VER)
#include <intrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// Print uses these values as indexes into its names and scales, so the order here and there has to
// agree.
enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

// A plain number converts to a Counter, so a benchmark can assign one straight into State's
// counters. The flags are separate bits that Print tests one by one.
class Counter {
public:
    enum Flags { kDefaults = 0, kIsRate = 1, kAvgIterations = 2 };
    Counter(double value = 0, Flags flags = kDefaults) : value(value), flags(flags) {}
    double value;
    Flags flags;
};

// Makes the compiler treat the value as read and memory as changed, so the work that produced it
// cannot be dropped as unused. No instruction of its own is emitted in the asm form; the other
// form stores the address in a volatile and bars reordering.
template <typename T>
inline void DoNotOptimize(T const& value)
{
#if defined(_MSC_VER) && !defined(__clang__)
    static volatile const void* sink;
    sink = &value;
    _ReadWriteBarrier();
#else
    asm volatile("" : : "r,m"(value) : "memory");
#endif
}

class State {
public:
    explicit State(std::int64_t iterations) : m_maxIterations(iterations) {}

    // for (auto _ : state): times the loop body, one pass per iteration.
    struct Iterator {
        State* state;
        std::int64_t left;
        // Ignores its argument: the count left decides. With 3 iterations it is called four times,
        // and the fourth call stops the clock, so the loop has to run out for its last stretch to
        // be counted.
        bool operator!=(const Iterator&) const
        {
            if (left > 0)
                return true;
            state->Stop();
            return false;
        }
        void operator++() { --left; }
#if defined(_MSC_VER) && !defined(__clang__)
        struct Value {};
#else
        struct __attribute__((unused)) Value {};  // for (auto _ : state) warns of nothing
#endif
        Value operator*() const
        {
            return {};
        }
    };
    Iterator begin()
    {
        m_cpuSince = ThreadCpuSeconds();
        Start();
        return {this, m_maxIterations};
    }
    Iterator end()
    {
        return {this, 0};
    }

    void PauseTiming()
    {
        Accumulate();
        m_paused = true;
    }
    void ResumeTiming()
    {
        Start();
    }
    void SkipWithError(const char* message)
    {
        m_error = message;
    }
    std::int64_t iterations() const
    {
        return m_maxIterations;
    }

    std::map<std::string, Counter> counters;

    // ---- for the runner ----
    double RealSeconds() const
    {
        return m_real;
    }
    double CpuSeconds() const
    {
        return m_cpu;
    }
    bool Paused() const
    {
        return m_paused;
    }
    const std::string& Error() const
    {
        return m_error;
    }

private:
    static double ThreadCpuSeconds()
    {
        FILETIME created, exited, kernel, user;
        GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
        const auto ticks = [](const FILETIME& t) {
            return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
    }
    void Start()
    {
        m_running = true;
        m_runningSince = std::chrono::steady_clock::now();
    }
    void Accumulate()
    {
        if (!m_running)
            return;
        m_real += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_runningSince).count();
        m_running = false;
    }
    void Stop()
    {
        Accumulate();
        m_cpu = ThreadCpuSeconds() - m_cpuSince;
    }

    std::int64_t m_maxIterations;
    bool m_running = false;
    bool m_paused = false;
    std::chrono::steady_clock::time_point m_runningSince;
    double m_cpuSince = 0;
    double m_real = 0;
    double m_cpu = 0;
    std::string m_error;
};

namespace internal {

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> function)
        : m_name(std::move(name)), m_function(std::move(function))
    {
    }
    Benchmark* Name(const std::string& name)
    {
        m_name = name;
        return this;
    }
    Benchmark* Iterations(std::int64_t iterations)
    {
        m_iterations = iterations;
        return this;
    }
    Benchmark* UseRealTime()
    {
        m_realTime = true;
        return this;
    }
    Benchmark* Unit(TimeUnit unit)
    {
        m_unit = unit;
        return this;
    }

    void Run() const
    {
        std::int64_t iterations = m_iterations > 0 ? m_iterations : 1;
        for (;;) {
            State state(iterations);
            // The whole function runs again at each attempt, setup included, so it has to be
            // repeatable.
            m_function(state);
            const double seconds = m_realTime ? state.RealSeconds() : state.CpuSeconds();
            // The cap is checked before the count grows, so a function that hardly registers on
            // the clock still ends and the count stays far from overflow.
            if (m_iterations > 0 || seconds >= 0.5 || iterations >= (std::int64_t{1} << 30) || !state.Error().empty()) {
                Print(state, iterations);
                return;
            }
            // Aims a little past the half second: 0.1 s gives a factor of 6, while 0.4 s gives 1,
            // raised to 2 so that the count grows. At 0.05 s or less the measurement is too short
            // to project from, and the count goes up tenfold.
            iterations *= seconds > 0.05 ? std::max<std::int64_t>(2, static_cast<std::int64_t>(0.6 / seconds)) : 10;
        }
    }

private:
    void Print(const State& state, std::int64_t iterations) const
    {
        const char* names[] = {"ns", "us", "ms", "s"};
        const double scale[] = {1e9, 1e6, 1e3, 1};
        if (!state.Error().empty()) {
            std::printf("%-40s ERROR: %s\n", m_name.c_str(), state.Error().c_str());
            return;
        }
        const double timed = m_realTime ? state.RealSeconds() : state.CpuSeconds();
        std::printf("%-40s %10.3f %s (real) %10.3f %s (cpu%s) %10lld", m_name.c_str(),
                    state.RealSeconds() / iterations * scale[m_unit], names[m_unit],
                    state.CpuSeconds() / iterations * scale[m_unit], names[m_unit],
                    state.Paused() ? ", pauses included" : "", static_cast<long long>(iterations));
        for (const auto& [name, counter] : state.counters) {
            double value = counter.value;
            if (counter.flags & Counter::kIsRate)
                value /= timed > 0 ? timed : 1;
            if (counter.flags & Counter::kAvgIterations)
                value /= static_cast<double>(iterations);
            std::printf(" %s=%g", name.c_str(), value);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    std::string m_name;
    std::function<void(State&)> m_function;
    std::int64_t m_iterations = 0;
    bool m_realTime = false;
    TimeUnit m_unit = kNanosecond;
};

// A static inside the function is built at first use, so benchmarks can register during static
// initialisation whatever the order of the source files.
inline std::vector<Benchmark*>& Registered()
{
    static std::vector<Benchmark*> benchmarks;
    return benchmarks;
}

inline Benchmark* Register(const char* name, std::function<void(State&)> function)
{
    // Never deleted: the list and the macro's static pointer refer to it until the program ends.
    auto* benchmark = new Benchmark(name, std::move(function));
    Registered().push_back(benchmark);
    return benchmark;
}

}  // namespace internal

inline void RunSpecifiedBenchmarks()
{
    std::printf("%-40s %18s %18s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
    for (const internal::Benchmark* benchmark : internal::Registered())
        benchmark->Run();
}

}  // namespace benchmark

// Two steps are needed so that __LINE__ becomes its number before ## pastes it.
#define OMBRIVOTE_BENCHMARK_JOIN2(a, b) a##b
#define OMBRIVOTE_BENCHMARK_JOIN(a, b) OMBRIVOTE_BENCHMARK_JOIN2(a, b)
// Takes variable arguments so that a template with commas in its argument list passes whole. The
// variable is named by line, so two uses on one line would clash.
#define BENCHMARK(...)                                                                  \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* OMBRIVOTE_BENCHMARK_JOIN( \
        benchmark_registered_, __LINE__) = ::benchmark::internal::Register(#__VA_ARGS__, __VA_ARGS__)
#define BENCHMARK_MAIN()                       \
    int main()                                 \
    {                                          \
        ::benchmark::RunSpecifiedBenchmarks(); \
        return 0;                              \
    }
