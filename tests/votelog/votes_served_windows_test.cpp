// ombrivote-votes.exe under Wine against a base served at the device
// interface (tests/wine/served_base_rig.cpp): votes of several remotes in
// two packets printed once each in order, the base closed at the end, and
// the unplugged base giving status 3.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/exit_status.h"
#include "tests/support/command_frames.h"
#include "tests/support/listed_bases_windows.h"
#include "tests/support/served_bases.h"
#include "tests/votelog/windows_child.h"

namespace ombrivote::votelog {

namespace ExitStatus = console::ExitStatus;

namespace {

namespace served = testing::served;
using testing::Frame;
using testing::LcdLine;
using namespace std::chrono_literals;

// Rebuilt from the base's reports on each call, so a caller that needs one consistent view keeps
// the returned vector, as the closing checks below do.
std::vector<Frame> Frames()
{
    return testing::FramesOfReports(served::Reports("base"));
}

// A running total: to wait for fresh requests, add to the value read now instead of passing a
// small constant.
std::size_t VoteRequests()
{
    return testing::CountVoteRequests(Frames());
}

// Waits until the base has received `count` vote requests in all; false
// when 30 s pass or the program ends first.
bool WaitForVoteRequests(std::size_t count, HANDLE program)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // The count is tested before the program's state, so a program that has ended after making
    // enough requests still gives true.
    while (VoteRequests() < count) {
        // A timeout of 0 only asks whether the process has ended, so a program that fails at once
        // doesn't cost the full 30 s.
        if (std::chrono::steady_clock::now() > deadline || WaitForSingleObject(program, 0) == WAIT_OBJECT_0)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// What the program said when a wait for it failed: it is ended first.
std::string WhatItSaid(const PROCESS_INFORMATION& process, HANDLE out, HANDLE err)
{
    const testing::Finished finished = testing::WaitForProgram(process, out, err);
    return "exit status " + std::to_string(finished.status) + ", standard error: " + finished.err;
}

// Both tests need the served base plugged in and listed alone. A skip or a fatal failure in SetUp
// keeps the test body from running.
class VotesThroughServedBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asked first, so that a run outside the rig skips at once instead of waiting for a base
        // to be listed.
        if (!served::UnderRig())
            GTEST_SKIP() << "needs the base that served_base_rig serves to Wine";
        ASSERT_TRUE(served::OnlyTheBasePlugged()) << "Wine did not list the served base within 20 s";
    }
};

TEST_F(VotesThroughServedBase, EveryVoteOnceInOrderThenTheBaseIsClosed)
{
    // 16 votes: more than one packet of 14 records.
    const std::vector<std::pair<std::uint32_t, char>> votes = {
        {0x12ABCD, 'a'}, {0x0A1B2C, 'f'}, {0x010203, 'c'}, {0x00000F, 'e'}, {0xFFFFFF, 'b'}, {0x4A3F21, 'd'},
        {0x12ABCD, 'b'}, {0x0A1B2C, 'a'}, {0x010203, 'c'}, {0x00000F, 'd'}, {0xFFFFFF, 'e'}, {0x4A3F21, 'f'},
        {0x12ABCD, 'c'}, {0x0A1B2C, 'b'}, {0x010203, 'a'}, {0x00000F, 'e'}};
    // In the order in which the remotes first vote. The last two digits are the XOR of the three
    // ID bytes: 12 ^ AB ^ CD = 74.
    const std::vector<std::string> idCodes = {"12ABCD74", "0A1B2C3D", "01020300", "00000F0F", "FFFFFFFF", "4A3F2154"};
    HANDLE out = nullptr, err = nullptr;
    const PROCESS_INFORMATION process = testing::StartProgram("--json --count 16", out, err);
    // Votes are pressed only once the program is asking for them. The streamed WhatItSaid runs
    // only if the assertion fails, so the process is still there for the later wait.
    ASSERT_TRUE(WaitForVoteRequests(1, process.hProcess)) << WhatItSaid(process, out, err);
    for (const auto& [remoteID, answer] : votes)
        ASSERT_TRUE(served::Press("base", remoteID, answer));
    const testing::Finished finished = testing::WaitForProgram(process, out, err);
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;

    std::vector<std::string> expected;
    for (std::size_t k = 0; k < votes.size(); ++k) {
        // 'f' gives code 6 and letter 'F'. The six remotes vote in a fixed rotation, so vote 12
        // takes ID code 12 % 6 = 0, again 12ABCD74.
        const int code = votes[k].second - 'a' + 1;
        const std::string letter(1, static_cast<char>('A' + code - 1));
        expected.push_back("\"id_code\":\"" + idCodes[k % idCodes.size()] + "\",\"name\":null,\"answer\":\"" + letter
                           + "\",\"code\":" + std::to_string(code) + "}");
    }
    std::vector<std::string> tails;
    std::istringstream lines(finished.out);
    // The time at the start of each line differs from run to run, so the comparison begins at the
    // ID code.
    for (std::string line; std::getline(lines, line);)
        tails.push_back(line.substr(line.find("\"id_code\"")));
    EXPECT_EQ(tails, expected);

    const std::vector<Frame> frames = Frames();
    // Guards the indexing from the end: the closing frames must be the last three received.
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[frames.size() - 3], LcdLine(0x13, "Ombrivote System"));
    EXPECT_EQ(frames[frames.size() - 2], LcdLine(0x14, "    USB Base    "));
    // Just the first three bytes are compared; the rest of the frame is left open.
    EXPECT_EQ(Frame(frames.back().begin(), frames.back().begin() + 3), (Frame{0x01, 0x17, 0x03}));
    EXPECT_FALSE(served::Polling("base"));
}

TEST_F(VotesThroughServedBase, UnplugEndsWithStatus3AfterWhatWasPrinted)
{
    HANDLE out = nullptr, err = nullptr;
    const PROCESS_INFORMATION process = testing::StartProgram("", out, err);
    ASSERT_TRUE(WaitForVoteRequests(1, process.hProcess)) << WhatItSaid(process, out, err);
    ASSERT_TRUE(served::Press("base", 0x12ABCD, 'e'));
    // Counted from after the press: two further requests give the program a round to fetch and
    // print the vote before the base goes, as the message's "1 vote printed" requires.
    ASSERT_TRUE(WaitForVoteRequests(VoteRequests() + 2, process.hProcess)) << WhatItSaid(process, out, err);
    served::Unplug("base");
    const testing::Finished finished = testing::WaitForProgram(process, out, err);
    // Plugged in again before the checks, so that a failing one can't leave the base missing for a
    // later test's SetUp.
    served::Plug("base");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Unplugged));
    EXPECT_EQ(finished.err, "ombrivote-votes: the base was unplugged (1 vote printed)\n");
    // The expected ending is 14 characters long; with shorter output the subtraction below would
    // wrap around and substr would throw.
    ASSERT_GE(finished.out.size(), 14u);
    EXPECT_EQ(finished.out.substr(0, 25), "time,id_code,answer,code\n");
    EXPECT_EQ(finished.out.substr(finished.out.size() - 14), ",12ABCD74,E,5\n");
}

}  // namespace
}  // namespace ombrivote::votelog
