#include "server/api/WireText.h"

#include "platform/time/LocalDateTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>

namespace pelmora::server {

namespace {

constexpr double kEarthRadiusMeters = 6371000.0;
constexpr double kPi = 3.14159265358979323846;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<std::string> percentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hexValue(text[i + 1]);
    int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

}  // namespace

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool isBlank(std::string_view text) { return trim(text).empty(); }

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::size_t codePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string initialOf(const std::string& name) {
  std::string trimmed = trim(name);
  if (trimmed.empty()) return "?";
  std::size_t length = 1;
  while (length < trimmed.size() && (static_cast<unsigned char>(trimmed[length]) & 0xC0) == 0x80) ++length;
  std::string initial = trimmed.substr(0, length);
  if (length == 1) initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
  return initial;
}

bool looksLikeEmail(const std::string& email) {
  if (email.empty() || std::any_of(email.begin(), email.end(), isSpace)) return false;
  auto at = email.find('@');
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  std::string domain = email.substr(at + 1);
  auto dot = domain.find('.');
  return dot != std::string::npos && dot > 0 && domain.back() != '.';
}

std::optional<std::vector<std::string>> pathSegments(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  path.remove_prefix(1);
  std::vector<std::string> segments;
  for (;;) {
    auto slash = path.find('/');
    auto decoded = percentDecode(path.substr(0, slash));
    if (!decoded) return std::nullopt;
    segments.push_back(std::move(*decoded));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

std::string wireId(std::string_view prefix, std::int64_t id) { return std::string(prefix) + std::to_string(id); }

std::optional<std::int64_t> parseWireId(std::string_view prefix, std::string_view text) {
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = text.substr(prefix.size());
  if (!allDigits(digits) || digits.size() > 18 || digits.front() == '0') return std::nullopt;
  return std::stoll(std::string(digits));
}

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
  return std::stoi(std::string(text.substr(0, 2))) < 24 && std::stoi(std::string(text.substr(3, 2))) < 60;
}

std::string shiftMonth(const std::string& monthKey, int delta) {
  int index = std::stoi(monthKey.substr(0, 4)) * 12 + std::stoi(monthKey.substr(5, 2)) - 1 + delta;
  return padded(index / 12, 4) + "-" + padded(index % 12 + 1, 2);
}

std::string daysFrom(std::chrono::year_month_day date, int days) {
  return dateText(std::chrono::year_month_day(std::chrono::sys_days(date) + std::chrono::days(days)));
}

std::string instantText(std::int64_t epochMillis) {
  std::time_t seconds = static_cast<std::time_t>(epochMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::chrono::year_month_day localDate(std::int64_t epochMillis) {
  LocalDateTime local = LocalDateTime::at(epochMillis);
  return {std::chrono::year(local.year), std::chrono::month(static_cast<unsigned>(local.month)),
          std::chrono::day(static_cast<unsigned>(local.day))};
}

std::int32_t clampedCents(std::int64_t cents) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cents, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

double distanceMeters(double lat1, double lon1, double lat2, double lon2) {
  auto radians = [](double degrees) { return degrees * kPi / 180.0; };
  double dLat = radians(lat2 - lat1);
  double dLon = radians(lon2 - lon1);
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace pelmora::server
