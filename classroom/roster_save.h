// Saving the remotes that the teacher's window registered into the roster
// file: read again, filled in (roster::FillInIdCodes) and replaced only
// once the new file is whole, written beside it and renamed over it, so
// that a full disk or a pulled USB stick leaves the old roster as it was.
// The new file keeps the old one's encoding, separator, line ends and
// access rights.
#pragma once

#include <span>
#include <string>

#include "roster/roster_id_codes.h"

namespace ombrivote::classroom {

// Returns the cause of a failure, or an empty text. `path` is UTF-8.
std::string SaveRegistrations(const std::string& path, std::span<const roster::RosterRegistration> registrations);

}  // namespace ombrivote::classroom
