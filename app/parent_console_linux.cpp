#include "app/parent_console.h"

namespace ombrivote {

// A Linux program always has the standard streams its starter gave it.
void UseParentConsoleForOutput() {}

}  // namespace ombrivote
