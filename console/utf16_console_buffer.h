// The program's text (UTF-8) as a console that takes UTF-16 wants it: each
// write is turned into UTF-16 and handed on at once, without a buffer of its
// own. A character whose bytes are cut between two writes waits for its
// last byte; a byte that is not UTF-8 shows as U+FFFD.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace ombrivote::console {

class Utf16ConsoleBuffer : public std::streambuf {
public:
    // `write` shows UTF-16 text and says whether it could.
    explicit Utf16ConsoleBuffer(std::function<bool(std::u16string_view)> write);

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

private:
    std::function<bool(std::u16string_view)> m_write;
    std::string m_cut;  // the first bytes of a character whose rest is to come
};

}  // namespace ombrivote::console
