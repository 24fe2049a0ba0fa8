/*
 * Formats and checks the calendar texts the API carries: dates as YYYY-MM-DD, months as YYYY-MM,
 * times as HH:MM, and instants as UTC seconds with a trailing Z. The checkers test the exact
 * length, the separators and that every field is digits before converting, so std::stoi only sees
 * digit runs. Date arithmetic goes through std::chrono days or a month count, and localDate reads
 * the local calendar day through LocalDateTime.
 */
#include "server/api/WireDates.h"

#include "server/api/WireText.h"

#include "platform/time/LocalDateTime.h"

#include <algorithm>
#include <ctime>

namespace pelmora::server {

// Zero-pads on the left up to width but never cuts: padded(7, 2) is "07", padded(12345, 4) is
// "12345".
std::string padded(int value, int width) {
  std::string digits = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0') + digits;
}

std::string dateText(std::chrono::year_month_day date) {
  return padded(static_cast<int>(date.year()), 4) + "-" +
         padded(static_cast<int>(static_cast<unsigned>(date.month())), 2) + "-" +
         padded(static_cast<int>(static_cast<unsigned>(date.day())), 2);
}

std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!allDigits(text.substr(0, 4)) || !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2)))
    return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(std::stoi(std::string(text.substr(0, 4)))),
                                   std::chrono::month(static_cast<unsigned>(std::stoi(std::string(text.substr(5, 2))))),
                                   std::chrono::day(static_cast<unsigned>(std::stoi(std::string(text.substr(8, 2)))))};
  // Refuses days the calendar lacks, such as 2023-02-29, and months 00 or 13.
  if (!date.ok()) return std::nullopt;
  return date;
}

bool isMonthKey(std::string_view text) {
  if (text.size() != 7 || text[4] != '-' || !allDigits(text.substr(0, 4)) || !allDigits(text.substr(5, 2)))
    return false;
  // Year 0 is no calendar year here: its months would run the six-month trend below the year 1.
  int month = std::stoi(std::string(text.substr(5, 2)));
  return std::stoi(std::string(text.substr(0, 4))) >= 1 && month >= 1 && month <= 12;
}

bool isTimeText(std::string_view text) {
  if (text.size() != 5 || text[2] != ':' || !allDigits(text.substr(0, 2)) || !allDigits(text.substr(3, 2)))
    return false;
  // Hours 00 to 23 and minutes 00 to 59, so "24:00" is refused.
  return std::stoi(std::string(text.substr(0, 2))) < 24 && std::stoi(std::string(text.substr(3, 2))) < 60;
}

std::string shiftMonth(const std::string& monthKey, int delta) {
  // Counts months from January of year 0: "2024-01" with delta -1 gives 2024*12 + 1 - 1 - 1 =
  // 24287, which is 2023*12 + 11, so "2023-12".
  int index = std::stoi(monthKey.substr(0, 4)) * 12 + std::stoi(monthKey.substr(5, 2)) - 1 + delta;
  return padded(index / 12, 4) + "-" + padded(index % 12 + 1, 2);
}

std::string daysFrom(std::chrono::year_month_day date, int days) {
  // Through sys_days, so month and year ends carry over: 2024-02-28 plus 2 days is 2024-03-01.
  return dateText(std::chrono::year_month_day(std::chrono::sys_days(date) + std::chrono::days(days)));
}

std::string instantText(std::int64_t epochMillis) {
  // Integer division drops the milliseconds, truncating toward zero.
  std::time_t seconds = static_cast<std::time_t>(epochMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  // 32 bytes hold the 20-character text and its terminator for four-digit years.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::chrono::year_month_day localDate(std::int64_t epochMillis) {
  LocalDateTime local = LocalDateTime::at(epochMillis);
  return {std::chrono::year(local.year), std::chrono::month(static_cast<unsigned>(local.month)),
          std::chrono::day(static_cast<unsigned>(local.day))};
}

}  // namespace pelmora::server
