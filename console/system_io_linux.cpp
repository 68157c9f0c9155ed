// The Linux side: the terminal takes UTF-8, as every current distribution's
// locale has it, so the standard streams are written as they are, through
// a buffer whose writes a stop can end when the reader does not read.
#include "console/system_io.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <string>

#include "console/writable_wait_linux.h"

namespace ombrivote::console {

namespace {

// Standard output or error: kept until a flush (or a full buffer), then
// written whole.
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : m_descriptor(descriptor) {}
    ~DescriptorBuffer() override { Flush(); }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return Flush() ? traits_type::not_eof(c) : traits_type::eof();
        m_pending += traits_type::to_char_type(c);
        if (m_pending.size() >= Limit && !Flush())
            return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        m_pending.append(data, static_cast<std::size_t>(size));
        if (m_pending.size() >= Limit && !Flush())
            return 0;
        return size;
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    static constexpr std::size_t Limit = 1 << 16;

    bool Flush()
    {
        std::size_t written = 0;
        while (written < m_pending.size()) {
            const std::int64_t n =
                WriteUnlessStopped(m_descriptor, m_pending.data() + written, m_pending.size() - written);
            if (n <= 0) {
                // The rest is dropped: the reader is gone or does not read.
                m_pending.clear();
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
        m_pending.clear();
        return true;
    }

    int m_descriptor;
    std::string m_pending;
};

}  // namespace

struct StandardStreams::Parts {
    DescriptorBuffer outBuffer{STDOUT_FILENO};
    DescriptorBuffer errBuffer{STDERR_FILENO};
    std::ostream out{&outBuffer};
    std::ostream err{&errBuffer};
    // Standard error is written at each output, as std::cerr is.
    Parts() { err.setf(std::ios::unitbuf); }
};

StandardStreams::StandardStreams() : m_parts(std::make_unique<Parts>()) {}
StandardStreams::~StandardStreams() = default;

std::ostream& StandardStreams::Out()
{
    return m_parts->out;
}

std::ostream& StandardStreams::Err()
{
    return m_parts->err;
}

bool ExplainWhenStartedAlone(std::ostream&)
{
    return false;
}

}  // namespace ombrivote::console
