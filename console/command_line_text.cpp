/*
 * Builds option help and manual-page entries as plain strings, with no shared state. In the roff
 * functions option names and aliases pass through RoffDashes, while arguments go in as they are.
 */
#include "console/command_line_text.h"

#include <algorithm>

namespace ombrivote::console {

std::string WrappedHelp(std::string_view first, std::string_view text, std::size_t column, std::size_t width)
{
    std::string result(first);
    result.resize(std::max(result.size(), column), ' ');
    std::size_t lineStart = 0;
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The indent counts toward width: at column 2 and width 10, 'abc' ends at 5, and a space
        // and 'defgh' would make 11, so the word moves down. A line's first word is placed however
        // long it is, so no word is cut.
        if (!lineEmpty && result.size() - lineStart + 1 + word.size() > width) {
            result += '\n';
            lineStart = result.size();
            result.append(column, ' ');
            lineEmpty = true;
        }
        if (!lineEmpty)
            result += ' ';
        result += word;
        lineEmpty = false;
    }
    return result + '\n';
}

std::string RoffDashes(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (c == '-')
            result += '\\';
        result += c;
    }
    return result;
}

std::string ManualTag(std::string_view name, std::string_view alias, std::string_view argument)
{
    // The two-font macros join their arguments without a space, so the gap before an option's
    // argument is put inside the quotes.
    std::string text = ".TP\n";
    if (!alias.empty())
        text += ".BR " + RoffDashes(alias) + " \", \" " + RoffDashes(name) + "\n";
    else if (argument.empty())
        text += ".B " + RoffDashes(name) + "\n";
    else
        text += ".BI " + RoffDashes(name) + " \" " + std::string(argument) + "\"\n";
    return text;
}

std::string ManualSynopsisItem(std::string_view name, std::string_view argument)
{
    if (argument.empty())
        return ".RB [ " + RoffDashes(name) + " ]\n";
    return ".RB [ " + RoffDashes(name) + "\n.IR " + std::string(argument) + " ]\n";
}

}  // namespace ombrivote::console
