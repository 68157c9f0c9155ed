#include "program/parent_console.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ombrivote {

// A Linux program always has the standard streams its starter gave it.
void UseParentConsoleForOutput() {}

bool ErrorsReachSomeone()
{
    struct stat status {};
    if (::fstat(STDERR_FILENO, &status) != 0)
        return false;
    // Not a socket (the journal) nor a device other than a terminal
    // (/dev/null).
    return S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || ::isatty(STDERR_FILENO) == 1;
}

}  // namespace ombrivote
