// The CPU time this process has used, user and system, in seconds. One
// backend file per system.
#pragma once

namespace ombrivote::bench {

double ProcessCpuSeconds();

}  // namespace ombrivote::bench
