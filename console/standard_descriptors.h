// The three standard descriptors (input, output, error) as the program
// needs them: a process started with one of them closed would hand that
// number to the first file it opens (the base's node, an eventfd), and
// std::cout or std::cerr would then write into it. One implementation per
// system (standard_descriptors_linux.cpp, standard_descriptors_windows.cpp).
#pragma once

namespace ombrivote::console {

// Opens each of the standard descriptors that is closed on the null device,
// as daemons do. Called first, before anything is opened; false when one
// could not be opened.
bool OpenClosedStandardDescriptors();

}  // namespace ombrivote::console
