// Writing to a pipe, a FIFO or a terminal whose reader does not read blocks;
// Ctrl-C and the other stop signals must still end the program. So the
// output waits until the descriptor takes more, woken by a stop as the poll
// loop's wait is, and writes no more than the descriptor takes at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ombrivote::console {

// Writes up to `size` bytes of `data` to `descriptor` once it takes them:
// what was written, or -1 with errno set; EINTR when a stop was requested
// before anything could be written. A regular file is written as it is.
std::int64_t WriteUnlessStopped(int descriptor, const char* data, std::size_t size);

}  // namespace ombrivote::console
