// The Windows side of the rig that serves simulated bases to a test program
// under Wine (tests/wine/served_base_rig.cpp): its requests, one line out on
// stderr and one line of answer on stdin. A request that fails throws
// std::runtime_error, which fails the test that made it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrivote::testing::served {

// Whether the program runs under the rig, which says so in the environment.
inline bool UnderRig()
{
    return std::getenv("OMBRIVOTE_SERVED_BASES") != nullptr;
}

// Sends one request and returns what follows "ok" in the answer.
inline std::string Ask(const std::string& request)
{
    std::fprintf(stderr, "\x1e%s\n", request.c_str());
    std::fflush(stderr);
    std::string answer;
    char chunk[4096];
    while (answer.empty() || answer.back() != '\n') {
        if (!std::fgets(chunk, sizeof chunk, stdin))
            throw std::runtime_error("the rig did not answer '" + request + "'");
        answer += chunk;
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    if (answer.rfind("ok", 0) != 0)
        throw std::runtime_error("the rig answered '" + request + "' with: " + answer);
    return answer.size() > 3 ? answer.substr(3) : std::string();
}

inline void Plug(const std::string& device)
{
    Ask("plug " + device);
}
inline void Unplug(const std::string& device)
{
    Ask("unplug " + device);
}
inline void UnplugAfter(const std::string& device, int ms)
{
    Ask("unplug-after " + device + " " + std::to_string(ms));
}
inline bool Press(const std::string& base, std::uint32_t remoteID, char answer)
{
    char id[16];
    std::snprintf(id, sizeof id, "%06X", static_cast<unsigned>(remoteID));
    return Ask("press " + base + " " + id + " " + answer) == "1";
}
// The base sends `count` reports 00 A5 <n low> <n high> 00 ..., n from 0;
// with `whileTaking` the rig answers at once and sends them meanwhile.
inline void Queue(const std::string& base, int count, bool whileTaking = false)
{
    Ask("queue " + base + " " + std::to_string(count) + (whileTaking ? " meanwhile" : ""));
}
inline void Clear(const std::string& base)
{
    Ask("clear " + base);
}
inline bool Polling(const std::string& base)
{
    return Ask("polling " + base) == "1";
}
// The next `count` vote packets of the base are lost on the way.
inline void LoseVotePackets(const std::string& base, int count)
{
    Ask("lose " + base + " " + std::to_string(count));
}
// LCD line 1 as the base received it (16 characters).
inline std::string LcdLine1(const std::string& base)
{
    return Ask("lcd " + base);
}
inline std::size_t Writes(const std::string& device)
{
    return std::stoul("0" + Ask("writes " + device));
}

// The output reports the base received, report ID first, in order.
inline std::vector<std::vector<std::uint8_t>> Reports(const std::string& base)
{
    std::vector<std::vector<std::uint8_t>> reports;
    std::istringstream words(Ask("reports " + base));
    std::string word;
    while (words >> word) {
        std::vector<std::uint8_t>& report = reports.emplace_back();
        for (std::size_t i = 0; i + 1 < word.size(); i += 2)
            report.push_back(static_cast<std::uint8_t>(std::stoul(word.substr(i, 2), nullptr, 16)));
    }
    return reports;
}

}  // namespace ombrivote::testing::served
