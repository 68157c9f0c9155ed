// The outside files' text: FindEncoding, Utf8TextOf and QuotedFileName on
// any bytes (a roster, a gradebook, run's commands, a file's name).
//
// Input: the bytes.
//
// Properties: the text made is always UTF-8; UTF-8 is found exactly when
// the bytes after a UTF-8 byte order mark are UTF-8 (and no UTF-16 is seen
// first); for Windows-1252 the stray byte stands where it says (its line
// counted by LF, its byte from 1 in that line after any mark), the bytes
// before it are UTF-8 and it starts no UTF-8 sequence; a byte order mark of
// UTF-16 is always found as UTF-16; a quoted name is UTF-8 between single
// quotes without a control character (C0, DEL, C1).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/plain_text.h"
#include "program/outside_file.h"
#include "protocol/utf8.h"

namespace {

using namespace ombrivote;
using fuzz::Plain;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FoundEncoding found = FindEncoding(bytes);
    FUZZ_CHECK(IsValidUtf8(Utf8TextOf(bytes, found)));

    const bool utf16 = found.encoding == OutsideEncoding::Utf16LE || found.encoding == OutsideEncoding::Utf16BE;
    FUZZ_CHECK(!(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) || utf16);
    const std::size_t mark = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (!utf16) {
        FUZZ_CHECK(found.byteOrderMark == mark);
        FUZZ_CHECK((found.encoding == OutsideEncoding::Utf8) == IsValidUtf8(bytes.substr(mark)));
    }
    if (found.encoding == OutsideEncoding::Windows1252) {
        std::size_t lineStart = mark, line = 1;
        for (std::size_t at = mark; at < bytes.size() && line < found.stray.line; ++at)
            if (bytes[at] == '\n')
                ++line, lineStart = at + 1;
        FUZZ_CHECK(line == found.stray.line && found.stray.byte >= 1);
        const std::size_t at = lineStart + found.stray.byte - 1;
        FUZZ_CHECK(at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) == found.stray.value);
        FUZZ_CHECK(bytes.substr(lineStart, at - lineStart).find('\n') == std::string_view::npos);
        FUZZ_CHECK(IsValidUtf8(bytes.substr(mark, at - mark)));
        std::size_t pos = at;
        const char32_t c = NextCodePoint(bytes, pos);
        FUZZ_CHECK(c == 0xFFFD && pos == at + 1);
    }

    const std::string quoted = QuotedFileName(bytes);
    FUZZ_CHECK(quoted.size() >= 2 && quoted.front() == '\'' && quoted.back() == '\'');
    FUZZ_CHECK(Plain(std::string_view(quoted).substr(1, quoted.size() - 2)));
    return 0;
}
