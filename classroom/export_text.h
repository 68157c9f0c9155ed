// The pieces the exports are written with: local times as the vote log
// writes them, CSV rows through the vote log's CSV writer (formula-like
// cells made inert) and JSON objects field by field.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/csv.h"
#include "console/json.h"
#include "console/system_console.h"
#include "lesson/lesson_model.h"

namespace ombrivote::classroom::export_text {

using lesson::UnixMs;

inline std::string LocalTime(UnixMs ms)
{
    return console::LocalTimestamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms)));
}

inline std::string LocalTime(const std::optional<UnixMs>& ms)
{
    return ms ? LocalTime(*ms) : std::string();
}

// A CSV being written row by row.
class CsvText {
public:
    CsvText& Cell(std::string_view field)
    {
        if (m_cells++ > 0)
            m_text.push_back(',');
        console::AppendCsvField(m_text, field);
        return *this;
    }
    CsvText& Cell(long long number) { return Cell(std::to_string(number)); }
    void EndRow()
    {
        m_text.push_back('\n');
        m_cells = 0;
    }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
    int m_cells = 0;
};

// A share from 0 to 1 with at most three decimals: "0.75", "1", "0".
inline std::string Share(int part, int whole)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(part) / whole);
    std::string share = text;
    share.erase(share.find_last_not_of('0') + 1);
    if (share.back() == '.')
        share.pop_back();
    return share;
}

// Starts the next object of an array.
inline void OpenItem(std::string& json)
{
    if (json.back() != '[')
        json.push_back(',');
    json.push_back('{');
}

inline void Key(std::string& json, std::string_view name)
{
    if (json.back() != '{')
        json.push_back(',');
    console::AppendJsonString(json, name);
    json.push_back(':');
}
inline void Field(std::string& json, std::string_view name, std::string_view text)
{
    Key(json, name);
    console::AppendJsonString(json, text);
}
inline void Field(std::string& json, std::string_view name, long long number)
{
    Key(json, name);
    json += std::to_string(number);
}
// A number of seconds, or null for none.
inline void Seconds(std::string& json, std::string_view name, const std::optional<int>& seconds)
{
    Key(json, name);
    json += seconds ? std::to_string(*seconds) : "null";
}
inline void Flag(std::string& json, std::string_view name, bool value)
{
    Key(json, name);
    json += value ? "true" : "false";
}
inline void TimeField(std::string& json, std::string_view name, const std::optional<UnixMs>& ms)
{
    Key(json, name);
    if (ms)
        console::AppendJsonString(json, LocalTime(*ms));
    else
        json += "null";
}

}  // namespace ombrivote::classroom::export_text
