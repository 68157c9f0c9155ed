// Command frames as the base receives them from the windows, for the
// tests that compare what was sent.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ombrivote::testing {

using Frame = std::vector<std::uint8_t>;

// Frame bytes 0..17 cover every command the windows send.
inline constexpr std::size_t FrameBytes = 18;

inline Frame Command(std::initializer_list<std::uint8_t> bytes)
{
    Frame frame(bytes);
    frame.resize(FrameBytes, 0);
    return frame;
}

inline Frame LcdLine(std::uint8_t command, const std::string& text)
{
    Frame frame{0x01, command};
    std::string line = text;
    line.resize(16, ' ');
    frame.insert(frame.end(), line.begin(), line.end());
    return frame;
}

inline const Frame ResetVotingFrame = Command({0x01, 0x17, 0x03});
inline const Frame BeginFrame = Command({0x01, 0x17, 0x05});
inline const Frame StartFrame = Command({0x01, 0x11, 0x00, 0x05});
inline const Frame StopPollingFrame = Command({0x01, 0x16});
inline const std::vector<Frame> StartPollingFrames = {ResetVotingFrame, BeginFrame, StartFrame};

// Output reports as frames: report ID dropped, cut or padded to FrameBytes.
inline std::vector<Frame> FramesOfReports(const std::vector<std::vector<std::uint8_t>>& reports)
{
    std::vector<Frame> frames;
    for (const std::vector<std::uint8_t>& report : reports) {
        Frame frame(report.begin() + (report.empty() ? 0 : 1), report.end());
        frame.resize(FrameBytes, 0);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// A poll's request for the votes (01 17 01).
inline bool IsVoteRequest(const Frame& frame)
{
    return frame.size() > 2 && frame[0] == 0x01 && frame[1] == 0x17 && frame[2] == 0x01;
}

inline std::size_t CountVoteRequests(const std::vector<Frame>& frames)
{
    std::size_t requests = 0;
    for (const Frame& frame : frames)
        requests += IsVoteRequest(frame);
    return requests;
}

inline std::vector<Frame> Concat(std::initializer_list<std::vector<Frame>> parts)
{
    std::vector<Frame> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The frames of `frames` whose command code (byte 1) is `code`.
inline std::vector<Frame> WithCode(const std::vector<Frame>& frames, std::uint8_t code)
{
    std::vector<Frame> found;
    for (const Frame& frame : frames) {
        if (frame.size() > 1 && frame[1] == code)
            found.push_back(frame);
    }
    return found;
}

}  // namespace ombrivote::testing
