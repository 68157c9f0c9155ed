// The standard handles on Windows: the base and the console are reached by
// handles of their own, which never take the place of a missing standard
// handle, so a missing one is left so.
#include "console/standard_descriptors.h"

namespace ombrivote::console {

bool OpenClosedStandardDescriptors()
{
    return true;
}

}  // namespace ombrivote::console
