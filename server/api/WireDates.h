#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// Dates, months, times and instants as the wire writes them.
std::string padded(int value, int width);
std::string dateText(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> parseDate(std::string_view text);
// "YYYY-MM" from 0001-01 to 9999-12.
bool isMonthKey(std::string_view text);
bool isTimeText(std::string_view text);
std::string shiftMonth(const std::string& monthKey, int delta);
std::string daysFrom(std::chrono::year_month_day date, int days);
// "2024-03-05T09:30:00Z"
std::string instantText(std::int64_t epochMillis);
// The local calendar date at `epochMillis`, in the machine's time zone.
std::chrono::year_month_day localDate(std::int64_t epochMillis);

}  // namespace pelmora::server
