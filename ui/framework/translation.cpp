#include "ui/framework/translation.h"

#include <atomic>
#include <vector>

namespace ombrivote {

namespace {

std::atomic<TranslateFunction> installed{nullptr};

}  // namespace

void InstallTranslation(TranslateFunction translate)
{
    installed.store(translate);
}

std::string Translate(std::string_view context, std::string_view text)
{
    const TranslateFunction translate = installed.load();
    return translate ? translate(context, text) : std::string(text);
}

std::string WithArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    const std::vector<std::string_view> values(arguments);
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                result += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9') {
                const std::size_t index = static_cast<std::size_t>(next - '1');
                if (index < values.size()) {
                    result += values[index];
                    ++i;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

}  // namespace ombrivote
