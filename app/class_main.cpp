// ombrivote-class: runs a lesson with the base from a terminal and exports
// its results for a gradebook. See ombrivote-class(1).

#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include "classroom/class_program.h"
#include "votelog/system_console.h"

int main(int argc, char** argv)
{
    using namespace ombrivote;

    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    votelog::SystemConsole console;
    const classroom::ClassSystem system{console, votelog::MakeSystemHidBackend, [] {
                                            using namespace std::chrono;
                                            return duration_cast<milliseconds>(system_clock::now().time_since_epoch())
                                                .count();
                                        }};
    return classroom::RunClassProgram(arguments, system, std::cin, std::cout, std::cerr);
}
