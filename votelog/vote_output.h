// Where the vote log's lines go: standard output, or the file of --output.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace ombrivote::votelog {

class VoteOutput {
public:
    virtual ~VoteOutput() = default;
    // Writes `text`, whole lines, at once; false when it could not be
    // written whole, with errno saying why (0 when nothing says).
    virtual bool Write(std::string_view text) = 0;
    // The output as a message names it: "standard output", "the output
    // file 'votes.csv'".
    virtual std::string Name() const = 0;
};

// A stream as the output (standard output, a string in tests): written and
// flushed at each call.
class StreamOutput final : public VoteOutput {
public:
    explicit StreamOutput(std::ostream& stream) : m_stream(stream) {}
    bool Write(std::string_view text) override
    {
        m_stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_stream.flush();
        return static_cast<bool>(m_stream);
    }
    std::string Name() const override { return "standard output"; }

private:
    std::ostream& m_stream;
};

}  // namespace ombrivote::votelog
