// Build tool: the manual page of ombrivote-votes or ombrivote-class from
// its template, each "@NAME@" line replaced by what the program's table of
// options writes, so that the page and --help always name the same options.
//
//     ombrivote_manual_page votes|class <template> <page>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_options.h"
#include "votelog/options.h"

namespace {

struct Filled {
    std::string_view line;  // "@OPTIONS@"
    std::string text;
    int times;  // how often the template has the line
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Filled> fills;
    const std::string_view program = argc == 4 ? argv[1] : "";
    if (program == "votes")
        fills = {{"@SYNOPSIS@", ombrivote::votelog::ManualSynopsis(), 1},
                 {"@OPTIONS@", ombrivote::votelog::ManualOptions(), 1}};
    else if (program == "class")
        fills = {{"@RUN_OPTIONS@", ombrivote::classroom::ClassManualSynopsisOfRun(), 2},
                 {"@OPTIONS@", ombrivote::classroom::ClassManualOptions(), 1}};
    else {
        std::cerr << "usage: " << argv[0] << " votes|class <template> <page>\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << argv[0] << ": cannot read " << argv[2] << '\n';
        return 1;
    }
    std::string page;
    std::vector<int> found(fills.size(), 0);
    for (std::string line; std::getline(in, line);) {
        std::size_t k = 0;
        while (k < fills.size() && fills[k].line != line)
            ++k;
        if (k < fills.size())
            page += fills[k].text, ++found[k];
        else
            page += line + '\n';
    }
    for (std::size_t k = 0; k < fills.size(); ++k) {
        if (found[k] != fills[k].times) {
            std::cerr << argv[0] << ": " << argv[2] << " needs " << fills[k].times << " " << fills[k].line
                      << " line(s), not " << found[k] << '\n';
            return 1;
        }
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
