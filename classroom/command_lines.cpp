/*
 * Passes lines from a blocking reader to a caller that must not wait. A detached thread reads,
 * strips a trailing carriage return and queues each line; Take and Ended look at the same queue
 * under its mutex and return at once.
 */
#include "classroom/command_lines.h"

#include <deque>
#include <mutex>
#include <thread>

namespace ombrivote::classroom {

struct CommandLines::Shared {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
};

CommandLines::CommandLines(std::istream& in) : m_shared(std::make_shared<Shared>())
{
    // The thread keeps the shared state alive for as long as it reads.
    std::thread([shared = m_shared, &in] {
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Locked only after getline returns, so waiting for input does not hold up Take.
            std::lock_guard lock(shared->mutex);
            shared->lines.push_back(std::move(line));
        }
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
    }).detach();
}

CommandLines::~CommandLines() = default;

std::optional<std::string> CommandLines::Take()
{
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->lines.empty())
        return std::nullopt;
    std::string line = std::move(m_shared->lines.front());
    m_shared->lines.pop_front();
    return line;
}

bool CommandLines::Ended()
{
    std::lock_guard lock(m_shared->mutex);
    // Lines still queued outlast the end of the input.
    return m_shared->ended && m_shared->lines.empty();
}

}  // namespace ombrivote::classroom
