// The errno of a write that failed on Windows, from its system error code,
// for the standard streams and the output file alike.
#pragma once

#include <windows.h>

#include <cerrno>

namespace ombrivote::console {

// EPIPE when the reader of a pipe has gone, as on Linux: ERROR_NO_DATA and
// ERROR_BROKEN_PIPE for a Windows pipe, ERROR_PIPE_NOT_CONNECTED for a Unix
// pipe under Wine (`ombrivote-votes.exe | head -2`). ENOSPC for a full disk;
// EIO for anything else.
inline int WriteErrno(DWORD error)
{
    switch (error) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    default:
        return EIO;
    }
}

}  // namespace ombrivote::console
