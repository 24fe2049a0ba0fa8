#include "platform/time/TypedDateTime.h"

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

namespace pelmora {

namespace {

// One run of digits or of letters, and whether a separator came before it.
struct Token {
  bool number = false;
  std::string text;
  bool glued = false;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The runs of `text`, lower case; nothing when it holds a character that is neither a digit, a
// letter nor one of `separators`.
std::optional<std::vector<Token>> tokensOf(std::string_view text, std::string_view separators) {
  std::vector<Token> tokens;
  bool afterSeparator = true;
  for (const char raw : text) {
    const char c = lower(raw);
    if (separators.find(c) != std::string_view::npos) {
      afterSeparator = true;
      continue;
    }
    if (!isDigit(c) && !isLetter(c)) return std::nullopt;
    const bool number = isDigit(c);
    if (afterSeparator || tokens.empty() || tokens.back().number != number) {
      tokens.push_back(Token{number, std::string(), !afterSeparator && !tokens.empty()});
    }
    tokens.back().text += c;
    afterSeparator = false;
  }
  return tokens;
}

int valueOf(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

int monthOf(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kNames = {"january",   "february", "march",    "april",
                                                              "may",       "june",     "july",     "august",
                                                              "september", "october",  "november", "december"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (word == kNames[i] || word == kNames[i].substr(0, 3)) return static_cast<int>(i) + 1;
  }
  return word == "sept" ? 9 : 0;
}

// The ending a day's number takes in English: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st.
std::string_view endingOf(int day) {
  if (day % 100 >= 11 && day % 100 <= 13) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

bool isEnding(std::string_view word) { return word == "st" || word == "nd" || word == "rd" || word == "th"; }

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// A part of a date: a number (with its ending, if it had one) or a month by name.
struct Part {
  int month = 0;  // a month's name, or 0 for a number
  std::string digits;
  bool ending = false;
  bool glued = false;
};

std::optional<TypedDate> dated(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) {
    return std::nullopt;
  }
  return TypedDate{year, month, day};
}

// A year of four digits, or two for one of today's century; nothing else.
std::optional<int> yearOf(const Part& part, const TypedDate& today) {
  if (part.month != 0 || part.ending) return std::nullopt;
  if (part.digits.size() == 4) return valueOf(part.digits);
  if (part.digits.size() == 2) return today.year / 100 * 100 + valueOf(part.digits);
  return std::nullopt;
}

std::optional<int> dayOf(const Part& part) {
  if (part.month != 0 || part.digits.empty() || part.digits.size() > 2) return std::nullopt;
  return valueOf(part.digits);
}

bool isBefore(const TypedDate& a, const TypedDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// The day with this month and day nearest to today the way `look` goes, today itself included. Feb 29
// looks on to the nearest leap year, at most eight years away; a day no month has is nothing.
std::optional<TypedDate> withoutYear(int month, int day, const TypedDate& today, YearLeftOut look) {
  const int step = look == YearLeftOut::ahead ? 1 : -1;
  for (int years = 0; years <= 8; ++years) {
    const auto date = dated(today.year + step * years, month, day);
    if (!date) continue;
    if (look == YearLeftOut::ahead ? !isBefore(*date, today) : !isBefore(today, *date)) return date;
  }
  return std::nullopt;
}

std::optional<TypedDate> namedDate(std::vector<Part> parts, const TypedDate& today, YearLeftOut look) {
  std::size_t name = 0;
  while (parts[name].month == 0) ++name;
  // "dec312026": the day and a four-digit year run together right after the month's name.
  if (name + 2 == parts.size() && parts[name + 1].glued && !parts[name + 1].ending &&
      (parts[name + 1].digits.size() == 5 || parts[name + 1].digits.size() == 6)) {
    const std::string run = parts[name + 1].digits;
    parts[name + 1].digits = run.substr(0, run.size() - 4);
    parts.push_back(Part{0, run.substr(run.size() - 4), false, false});
  }
  const int month = parts[name].month;
  std::optional<int> day;
  const Part* year = nullptr;
  if (name == 0 && (parts.size() == 2 || parts.size() == 3)) {
    day = dayOf(parts[1]);
    if (parts.size() == 3) year = &parts[2];
  } else if (name == 1 && (parts.size() == 2 || parts.size() == 3)) {
    day = dayOf(parts[0]);
    if (parts.size() == 3) year = &parts[2];
  } else {
    return std::nullopt;
  }
  if (!day) return std::nullopt;
  if (year == nullptr) return withoutYear(month, *day, today, look);
  const auto typedYear = yearOf(*year, today);
  if (!typedYear) return std::nullopt;
  return dated(*typedYear, month, *day);
}

std::optional<TypedDate> numericDate(const std::vector<Part>& parts, const TypedDate& today, YearLeftOut look) {
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  for (const Part& part : parts) {
    if (part.ending) return std::nullopt;
  }
  if (parts[0].digits.size() == 4) {
    // The year first: 2026-12-31.
    if (parts.size() != 3) return std::nullopt;
    const auto month = dayOf(parts[1]);
    const auto day = dayOf(parts[2]);
    if (!month || !day) return std::nullopt;
    return dated(valueOf(parts[0].digits), *month, *day);
  }
  const auto first = dayOf(parts[0]);
  const auto second = dayOf(parts[1]);
  if (!first || !second) return std::nullopt;
  // Month first, as the program shows dates; the day first only where the first is no month.
  const int month = *first <= 12 ? *first : *second;
  const int day = *first <= 12 ? *second : *first;
  if (parts.size() == 2) return withoutYear(month, day, today, look);
  const auto year = yearOf(parts[2], today);
  if (!year) return std::nullopt;
  return dated(*year, month, day);
}

// "a.m." and "p.m." as "am" and "pm", so that their points are not read as separators.
std::string withoutMeridiemPoints(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = lower(text[at]);
    if ((c == 'a' || c == 'p') && at + 2 < text.size() && text[at + 1] == '.' && lower(text[at + 2]) == 'm') {
      out += c;
      out += 'm';
      at += 2;
      if (at + 1 < text.size() && text[at + 1] == '.') ++at;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

std::optional<TypedDate> readTypedDate(std::string_view text, TypedDate today, YearLeftOut look) {
  const auto tokens = tokensOf(text, " ,/-.");
  if (!tokens || tokens->empty()) return std::nullopt;
  std::vector<Part> parts;
  int names = 0;
  for (std::size_t i = 0; i < tokens->size(); ++i) {
    const Token& token = (*tokens)[i];
    if (token.number) {
      // A number right after a day's ending ("1st2026") is not read.
      if (token.glued && !parts.empty() && parts.back().ending) return std::nullopt;
      parts.push_back(Part{0, token.text, false, token.glued});
      continue;
    }
    if (isEnding(token.text)) {
      // An ending belongs to the number it follows, and must be that number's ending.
      if (!token.glued || parts.empty() || parts.back().month != 0 || parts.back().ending ||
          parts.back().digits.size() > 2 || parts.back().digits.front() == '0' ||
          endingOf(valueOf(parts.back().digits)) != token.text) {
        return std::nullopt;
      }
      parts.back().ending = true;
      continue;
    }
    const int month = monthOf(token.text);
    if (month == 0) return std::nullopt;
    ++names;
    parts.push_back(Part{month, std::string(), false, token.glued});
  }
  if (names > 1) return std::nullopt;
  return names == 1 ? namedDate(parts, today, look) : numericDate(parts, today, look);
}

std::optional<TypedTime> readTypedTime(std::string_view text) {
  const auto tokens = tokensOf(withoutMeridiemPoints(text), " :.");
  if (!tokens || tokens->empty()) return std::nullopt;
  std::vector<std::string> numbers;
  std::string meridiem;
  for (std::size_t i = 0; i < tokens->size(); ++i) {
    const Token& token = (*tokens)[i];
    if (token.number) {
      numbers.push_back(token.text);
      continue;
    }
    // A, p, am or pm, and only at the end.
    if (i + 1 != tokens->size() || i == 0) return std::nullopt;
    if (token.text != "a" && token.text != "p" && token.text != "am" && token.text != "pm") return std::nullopt;
    meridiem = token.text;
  }
  int hour = 0;
  int minute = 0;
  if (numbers.size() == 1) {
    const std::string& run = numbers[0];
    if (run.size() <= 2) {
      hour = valueOf(run);
    } else if (run.size() <= 4) {
      // "930", "2015": the last two digits are the minutes.
      hour = valueOf(std::string_view(run).substr(0, run.size() - 2));
      minute = valueOf(std::string_view(run).substr(run.size() - 2));
    } else {
      return std::nullopt;
    }
  } else if (numbers.size() == 2) {
    if (numbers[0].size() > 2 || numbers[1].size() > 2) return std::nullopt;
    hour = valueOf(numbers[0]);
    minute = valueOf(numbers[1]);
  } else {
    return std::nullopt;
  }
  if (minute > 59) return std::nullopt;
  if (meridiem.empty()) {
    if (hour > 23) return std::nullopt;
    return TypedTime{hour, minute};
  }
  if (hour < 1 || hour > 12) return std::nullopt;
  const bool afternoon = meridiem.front() == 'p';
  return TypedTime{hour % 12 + (afternoon ? 12 : 0), minute};
}

}  // namespace pelmora
