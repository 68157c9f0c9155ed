/*
 * Copies the arguments after argv[0] byte for byte, without checking their encoding.
 */
#include "program/command_line_arguments.h"

namespace ombrivote {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace ombrivote
