// One list of scenarios for a window, run by the Qt tests and by the Win32
// tests alike, each through a driver of its toolkit: a scenario missing on
// one side cannot be, as both run the same list. What only one toolkit
// tests is listed beside it with the reason, and each program checks that
// the tests listed for its toolkit are among its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::testing::bindings {

// A named scenario, written against a toolkit's driver.
template <typename Driver>
struct Scenario {
    const char* name;
    void (*run)(Driver& driver);
};

// A test that one toolkit alone has, as "Suite.Name", and why the other has
// none.
struct ToolkitOnly {
    const char* toolkit;  // "Qt" or "Win32"
    const char* test;
    const char* why;
};

// Faults of the lists: a toolkit-only test of `toolkit` that this program
// lacks, or that bears the name of a shared scenario.
template <typename Driver>
std::vector<std::string> ListFaults(const std::vector<Scenario<Driver>>& shared,
                                    const std::vector<ToolkitOnly>& toolkitOnly, std::string_view toolkit)
{
    std::vector<std::string> faults;
    if (shared.empty())
        faults.push_back("no shared scenario");
    for (std::size_t i = 0; i < shared.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (std::string_view(shared[i].name) == shared[j].name)
                faults.push_back(std::string("two scenarios named ") + shared[i].name);
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (const ToolkitOnly& only : toolkitOnly) {
        if (std::string_view(only.toolkit) != "Qt" && std::string_view(only.toolkit) != "Win32")
            faults.push_back(std::string(only.test) + " names no toolkit of ours: " + only.toolkit);
        if (std::string_view(only.why).empty())
            faults.push_back(std::string(only.test) + " says not why it is one toolkit's own");
        if (toolkit != only.toolkit)
            continue;
        bool found = false;
        for (int s = 0; s < unit.total_test_suite_count() && !found; ++s) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count() && !found; ++t)
                found = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name() == only.test;
        }
        if (!found)
            faults.push_back(std::string(only.test) + " is listed as " + only.toolkit
                             + "'s own but is not a test here");
        const std::string_view name = std::string_view(only.test).substr(std::string_view(only.test).find('.') + 1);
        for (const Scenario<Driver>& scenario : shared)
            if (name == scenario.name)
                faults.push_back(std::string(only.test) + " is a shared scenario too");
    }
    return faults;
}

}  // namespace ombrivote::testing::bindings

// Runs the scenarios `list()` gives through `DriverType` as the tests
// <Toolkit>/<Window>.Scenario/<name>, and checks the toolkit-only list
// `only()` as <Toolkit><Window>Lists.ToolkitOnlyTestsAreThisProgramsOwn.
#define OMBRIVOTE_RUN_SCENARIOS(Toolkit, Window, DriverType, list, only)                                           \
    class Window : public ::testing::TestWithParam<::ombrivote::testing::bindings::Scenario<DriverType::Base>> {}; \
    TEST_P(Window, Scenario)                                                                                       \
    {                                                                                                              \
        DriverType driver;                                                                                         \
        GetParam().run(driver);                                                                                    \
    }                                                                                                              \
    INSTANTIATE_TEST_SUITE_P(                                                                                      \
        Toolkit, Window, ::testing::ValuesIn(list()),                                                              \
        [](const ::testing::TestParamInfo<::ombrivote::testing::bindings::Scenario<DriverType::Base>>& info) {     \
            return std::string(info.param.name);                                                                   \
        });                                                                                                        \
    TEST(Toolkit##Window##Lists, ToolkitOnlyTestsAreThisProgramsOwn)                                               \
    {                                                                                                              \
        for (const std::string& fault : ::ombrivote::testing::bindings::ListFaults(list(), only(), #Toolkit))      \
            ADD_FAILURE() << fault;                                                                                \
    }
