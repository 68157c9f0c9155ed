// Build tool: the manual page of ombrivote-votes from its template, with
// the synopsis and the OPTIONS section written from the program's table of
// options, so that the page and --help always name the same options.
//
//     ombrivote_votes_manual_page <ombrivote-votes.1.in> <ombrivote-votes.1>
#include <fstream>
#include <iostream>
#include <string>

#include "votelog/options.h"

int main(int argc, char** argv)
{
    using namespace ombrivote::votelog;
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <template> <page>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[0] << ": cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string page;
    int filled = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == "@SYNOPSIS@")
            page += ManualSynopsis(), ++filled;
        else if (line == "@OPTIONS@")
            page += ManualOptions(), ++filled;
        else
            page += line + '\n';
    }
    if (filled != 2) {
        std::cerr << argv[0] << ": " << argv[1] << " needs one @SYNOPSIS@ and one @OPTIONS@ line\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
