/*
 * Rewrites backend date text in an English display form and parses decimal numbers, answering bad
 * input with an empty optional. requestDateText checks the length first, then separators and
 * digits, then ranges, and formats only what passed all three. Month names come from a table and
 * numbers are read without the locale, so the result is the same on each device.
 */
#include "game/mainscene/store/request_date.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

bool number(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// month must already be 1 to 12, as it indexes the table. 1900 is no leap year, 2000 is.
int daysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<std::string> requestDateText(std::string_view t) {
    int year, month, day, hour, minute, second = 0;
    if (!(t.size() == 16 || t.size() == 19)) return std::nullopt;
    // The length test above makes these fixed positions valid to read.
    if (!number(t, 0, 4, year) || t[4] != '-' || !number(t, 5, 2, month) || t[7] != '-' || !number(t, 8, 2, day) ||
        t[10] != ' ' || !number(t, 11, 2, hour) || t[13] != ':' || !number(t, 14, 2, minute))
        return std::nullopt;
    if (t.size() == 19 && (t[16] != ':' || !number(t, 17, 2, second))) return std::nullopt;
    // The month is tested before daysIn() uses it as an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Hours 0 and 12 both show as 12: 00:30 becomes 12:30 AM, 17:05 becomes 05:05 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d %s %04d %02d:%02d %s", day, months[month - 1], year, hour12, minute,
                  hour < 12 ? "AM" : "PM");
    return std::string(buffer);
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars accepts a leading minus but no plus.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace game
