// The program's arguments as UTF-8, the encoding every path and name has
// inside the program.
#pragma once

#include <string>
#include <vector>

namespace ombrivote {

// The arguments after the program's name. Linux hands them over as they
// are; Windows reads the command line as UTF-16, so that a folder or a
// roster named outside the ANSI code page ("7ß", "Şule") arrives intact.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace ombrivote
