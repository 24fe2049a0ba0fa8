// The reader of typed dates and times: a table of texts people type, then the class as a whole.
// Every form the reader takes is written below for many dates and every minute of a day, and each
// written text must read back as the value written; a random text must either not read or read as
// a value that one of these forms writes as that very text. So the reader takes nothing the forms
// do not name, and the forms name nothing the reader does not take back exactly.

#include "platform/time/TypedDateTime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

void PrintTo(const TypedDate& date, std::ostream* out) { *out << date.year << "-" << date.month << "-" << date.day; }
void PrintTo(const TypedTime& time, std::ostream* out) { *out << time.hour << ":" << time.minute; }

namespace {

constexpr TypedDate kToday{2026, 7, 20};
constexpr YearLeftOut kAhead = YearLeftOut::ahead;

// The first day with this month and day on or after kToday, or nothing within a leap cycle.
std::optional<TypedDate> nextFromToday(int month, int day) {
  for (int year = kToday.year; year <= kToday.year + 8; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = month == 2 ? (leap ? 29 : 28) : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
    if (day > days) continue;
    if (year > kToday.year || month > kToday.month || (month == kToday.month && day >= kToday.day)) {
      return TypedDate{year, month, day};
    }
  }
  return std::nullopt;
}

// ---- The table: what people type, and what it is read as.

struct DateRow {
  const char* typed;
  std::optional<TypedDate> read;
};

TEST(TypedDateReader, ReadsTheDatesPeopleTypeAndNothingElse) {
  const DateRow rows[] = {
      // Month first, as the program shows dates; two-digit years are this century's.
      {"1/2/27", TypedDate{2027, 1, 2}},
      {"12/31/2026", TypedDate{2026, 12, 31}},
      {"01-02-2027", TypedDate{2027, 1, 2}},
      {"1.2.27", TypedDate{2027, 1, 2}},
      {"12/31", TypedDate{2026, 12, 31}},
      {"7/19", TypedDate{2027, 7, 19}},
      // The day first where the first number cannot be a month.
      {"31/12/2026", TypedDate{2026, 12, 31}},
      {"13 1 27", TypedDate{2027, 1, 13}},
      // The year first.
      {"2027-01-02", TypedDate{2027, 1, 2}},
      {"2027/1/2", TypedDate{2027, 1, 2}},
      {"0776-07-04", TypedDate{776, 7, 4}},
      {"9999-12-31", TypedDate{9999, 12, 31}},
      // By name, either way round, short or whole, with or without the day's ending.
      {"Jan 1, 2027", TypedDate{2027, 1, 1}},
      {"january 1 2027", TypedDate{2027, 1, 1}},
      {"1 Jan 2027", TypedDate{2027, 1, 1}},
      {"1st of January", std::nullopt},
      {"Dec 1st, 2026", TypedDate{2026, 12, 1}},
      {"2nd Dec", TypedDate{2026, 12, 2}},
      {"Dec 16", TypedDate{2026, 12, 16}},
      {"Sept 3, 2026", TypedDate{2026, 9, 3}},
      {"Sep. 3, 2026", TypedDate{2026, 9, 3}},
      {"dec312026", TypedDate{2026, 12, 31}},
      {"31dec2026", TypedDate{2026, 12, 31}},
      {"Feb 3/2027", TypedDate{2027, 2, 3}},
      {"  DEC 31 ,  2026 ", TypedDate{2026, 12, 31}},
      {"Feb 29, 2024", TypedDate{2024, 2, 29}},
      {"Feb 29, 2000", TypedDate{2000, 2, 29}},
      // A date that does not exist is not read as a nearby one.
      {"Feb 29, 2026", std::nullopt},
      {"Feb 29, 1900", std::nullopt},
      {"Apr 31", std::nullopt},
      {"2/30/2024", std::nullopt},
      {"13/13/2026", std::nullopt},
      {"0/5/2026", std::nullopt},
      {"0000-01-01", std::nullopt},
      // Nor is anything that is not one date.
      {"", std::nullopt},
      {" , ", std::nullopt},
      {"2026", std::nullopt},
      {"Dec", std::nullopt},
      {"Dec 2026", std::nullopt},
      {"1/2/3", std::nullopt},
      {"1/2/202", std::nullopt},
      {"1/2/20277", std::nullopt},
      {"Dec 1th", std::nullopt},
      {"Dec 01st", std::nullopt},
      {"Jan Feb 1", std::nullopt},
      {"Dec 31, 2026 20, 2026", std::nullopt},
      {"Jul 20, Dec 31, 2026", std::nullopt},
      {"tomorrow", std::nullopt},
      {"Tue, Dec 15, 2026", std::nullopt},
      {"12/31/2026 10:00", std::nullopt},
      {"Décembre 3", std::nullopt},
      {"1/2/27!", std::nullopt},
  };
  for (const DateRow& row : rows) {
    EXPECT_EQ(readTypedDate(row.typed, kToday, kAhead), row.read) << '"' << row.typed << '"';
  }
}

// A date typed without its year is the nearest such day the way the form looks from today: the
// next one for a plan, the last one not in the future for what already happened.
TEST(TypedDateReader, AYearLeftOutIsTheNearestSuchDayTheWayTheFormLooks) {
  struct Row {
    TypedDate today;
    const char* typed;
    std::optional<TypedDate> ahead;
    std::optional<TypedDate> behind;
  };
  const Row rows[] = {
      {{2026, 12, 15}, "Jan 5", TypedDate{2027, 1, 5}, TypedDate{2026, 1, 5}},
      {{2026, 12, 15}, "1/5", TypedDate{2027, 1, 5}, TypedDate{2026, 1, 5}},
      {{2026, 12, 15}, "Dec 15", TypedDate{2026, 12, 15}, TypedDate{2026, 12, 15}},
      {{2026, 12, 15}, "16 Dec", TypedDate{2026, 12, 16}, TypedDate{2025, 12, 16}},
      {{2026, 12, 15}, "12/14", TypedDate{2027, 12, 14}, TypedDate{2026, 12, 14}},
      {{2026, 3, 1}, "Feb 29", TypedDate{2028, 2, 29}, TypedDate{2024, 2, 29}},
      {{2024, 2, 29}, "Feb 29", TypedDate{2024, 2, 29}, TypedDate{2024, 2, 29}},
      {{2026, 12, 15}, "Apr 31", std::nullopt, std::nullopt},
      // A year typed is the year meant, whichever way the form looks.
      {{2026, 12, 15}, "Jan 5, 2026", TypedDate{2026, 1, 5}, TypedDate{2026, 1, 5}},
      {{2026, 12, 15}, "1/5/27", TypedDate{2027, 1, 5}, TypedDate{2027, 1, 5}},
      // No such day within the years the reader takes.
      {{9999, 12, 31}, "Jan 1", std::nullopt, TypedDate{9999, 1, 1}},
      {{1, 1, 1}, "Dec 31", TypedDate{1, 12, 31}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.typed) + " on " + std::to_string(row.today.year) + "-" +
                 std::to_string(row.today.month) + "-" + std::to_string(row.today.day));
    EXPECT_EQ(readTypedDate(row.typed, row.today, YearLeftOut::ahead), row.ahead);
    EXPECT_EQ(readTypedDate(row.typed, row.today, YearLeftOut::behind), row.behind);
  }
}

struct TimeRow {
  const char* typed;
  std::optional<TypedTime> read;
};

TEST(TypedTimeReader, ReadsTheTimesPeopleTypeAndNothingElse) {
  const TimeRow rows[] = {
      {"7p", TypedTime{19, 0}},
      {"7 P.M.", TypedTime{19, 0}},
      {"7:00 p.m", TypedTime{19, 0}},
      {"7a", TypedTime{7, 0}},
      {"2:30 PM", TypedTime{14, 30}},
      {"9:30pm", TypedTime{21, 30}},
      {"930pm", TypedTime{21, 30}},
      {"1130PM", TypedTime{23, 30}},
      {"0530pm", TypedTime{17, 30}},
      {"1 30 pm", TypedTime{13, 30}},
      {"5:3PM", TypedTime{17, 3}},
      {"9.15", TypedTime{9, 15}},
      {"12 am", TypedTime{0, 0}},
      {"12:30 AM", TypedTime{0, 30}},
      {"12 pm", TypedTime{12, 0}},
      // Without AM or PM, the 24-hour clock: "12:30" is after noon.
      {"12:30", TypedTime{12, 30}},
      {"17:30", TypedTime{17, 30}},
      {"2015", TypedTime{20, 15}},
      {"245", TypedTime{2, 45}},
      {"0:15", TypedTime{0, 15}},
      {"00:15", TypedTime{0, 15}},
      {"23:59", TypedTime{23, 59}},
      {"7", TypedTime{7, 0}},
      // Not a time of day.
      {"", std::nullopt},
      {"pm", std::nullopt},
      {"24:00", std::nullopt},
      {"9:60", std::nullopt},
      {"13pm", std::nullopt},
      {"0 am", std::nullopt},
      {"00:30 pm", std::nullopt},
      {"9:30:00", std::nullopt},
      {"12345", std::nullopt},
      {"9:300", std::nullopt},
      {"7 o'clock", std::nullopt},
      {"7 pm pm", std::nullopt},
      {"7:00 P 30", std::nullopt},
      {"noonish", std::nullopt},
      {"9:00 11:30 PM", std::nullopt},
  };
  for (const TimeRow& row : rows) {
    EXPECT_EQ(readTypedTime(row.typed), row.read) << '"' << row.typed << '"';
  }
}

// ---- The forms: every way of writing a date or a time that the reader takes.

// Texts compared as the reader sees them: case and the kind and number of separators do not count.
std::string normalized(const std::string& text) {
  std::string lowered;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    // "a.m." is "am".
    if ((c == 'a' || c == 'p') && at + 2 < text.size() && text[at + 1] == '.' &&
        std::tolower(static_cast<unsigned char>(text[at + 2])) == 'm') {
      lowered += c;
      lowered += 'm';
      at += (at + 3 < text.size() && text[at + 3] == '.') ? 3 : 2;
      continue;
    }
    lowered += c;
  }
  std::string out;
  bool gap = false;
  for (const char c : lowered) {
    if (std::string_view(" ,/-.:").find(c) != std::string_view::npos) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

std::string number(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

const std::array<const char*, 12> kFull = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};

std::string ordinal(int day) {
  const int tens = day % 100;
  const char* ending = (tens >= 11 && tens <= 13) ? "th"
                       : day % 10 == 1            ? "st"
                       : day % 10 == 2            ? "nd"
                       : day % 10 == 3            ? "rd"
                                                  : "th";
  return std::to_string(day) + ending;
}

struct DateForm {
  std::string name;
  // Empty when the form cannot write this date so that it reads back (a year of another century
  // in two digits, a date without its year that is not the next such day, a day first that could be
  // a month).
  std::function<std::optional<std::string>(const TypedDate&)> write;
};

std::vector<DateForm> dateForms() {
  std::vector<DateForm> forms;
  enum class Year { none, four, two };
  auto yearText = [](Year style, const TypedDate& date) -> std::optional<std::string> {
    switch (style) {
      case Year::none:
        if (nextFromToday(date.month, date.day) != date) return std::nullopt;
        return std::string();
      case Year::four:
        return number(date.year, 4);
      case Year::two:
        if (date.year / 100 != kToday.year / 100) return std::nullopt;
        return number(date.year % 100, 2);
    }
    return std::nullopt;
  };
  // By name: the month's name short, whole or "Sept"; the day plain, padded or with its ending;
  // month or day first; the name run together with its neighbours or not.
  for (const int name : {0, 1, 2}) {
    auto monthText = [name](const TypedDate& date) -> std::optional<std::string> {
      if (name == 2) return date.month == 9 ? std::optional<std::string>("Sept") : std::nullopt;
      const std::string full = kFull[static_cast<std::size_t>(date.month - 1)];
      return name == 0 ? full.substr(0, 3) : full;
    };
    for (const int dayStyle : {0, 1, 2}) {
      auto dayText = [dayStyle](const TypedDate& date) {
        return dayStyle == 0 ? std::to_string(date.day) : dayStyle == 1 ? number(date.day, 2) : ordinal(date.day);
      };
      for (const Year year : {Year::none, Year::four, Year::two}) {
        for (const bool monthFirst : {true, false}) {
          for (const bool gluedBefore : {true, false}) {
            for (const bool gluedAfter : {true, false}) {
              // Month first: "Dec 31, 2026", "Dec31 2026" and, with a plain four-digit year, "dec312026".
              if (monthFirst && gluedAfter && !(year == Year::four && dayStyle != 2 && gluedBefore)) continue;
              if (!monthFirst && year == Year::none && gluedAfter) continue;
              // "1stjan" is one word, and no month's name.
              if (!monthFirst && dayStyle == 2 && gluedBefore) continue;
              const std::string formName = std::string(monthFirst ? "name day" : "day name") + " n" +
                                           std::to_string(name) + " d" + std::to_string(dayStyle) + " y" +
                                           std::to_string(static_cast<int>(year)) + (gluedBefore ? " glued" : "") +
                                           (gluedAfter ? " glued-after" : "");
              forms.push_back({formName, [=](const TypedDate& date) -> std::optional<std::string> {
                                 const auto month = monthText(date);
                                 const auto years = yearText(year, date);
                                 if (!month || !years) return std::nullopt;
                                 const std::string day = dayText(date);
                                 if (monthFirst) {
                                   std::string text = *month + (gluedBefore ? "" : " ") + day;
                                   if (year != Year::none) text += (gluedAfter ? "" : ", ") + *years;
                                   return text;
                                 }
                                 std::string text = day + (gluedBefore ? "" : " ") + *month;
                                 if (year != Year::none) text += (gluedAfter ? "" : " ") + *years;
                                 return text;
                               }});
            }
          }
        }
      }
    }
  }
  // By number: month first, day first where the day cannot be a month, or the year first.
  for (const int monthWidth : {1, 2}) {
    for (const int dayWidth : {1, 2}) {
      for (const Year year : {Year::none, Year::four, Year::two}) {
        for (const bool dayFirst : {false, true}) {
          forms.push_back({"numbers", [=](const TypedDate& date) -> std::optional<std::string> {
                             const auto years = yearText(year, date);
                             if (!years || (dayFirst && date.day <= 12)) return std::nullopt;
                             const std::string month = number(date.month, monthWidth);
                             const std::string day = number(date.day, dayWidth);
                             std::string text = dayFirst ? day + "/" + month : month + "/" + day;
                             if (year != Year::none) text += "/" + *years;
                             return text;
                           }});
        }
      }
      forms.push_back({"year first", [=](const TypedDate& date) -> std::optional<std::string> {
                         return number(date.year, 4) + "-" + number(date.month, monthWidth) + "-" +
                                number(date.day, dayWidth);
                       }});
    }
  }
  return forms;
}

struct TimeForm {
  std::string name;
  std::function<std::optional<std::string>(const TypedTime&)> write;
};

std::vector<TimeForm> timeForms() {
  std::vector<TimeForm> forms;
  // The minutes: none (on the hour), ":" and two digits, ":" and as few digits as they need, or
  // two digits run together with the hour.
  auto minutesText = [](int style, const TypedTime& time) -> std::optional<std::string> {
    switch (style) {
      case 0:
        if (time.minute != 0) return std::nullopt;
        return std::string();
      case 1:
        return ":" + number(time.minute, 2);
      case 2:
        return ":" + std::to_string(time.minute);
      default:
        return number(time.minute, 2);
    }
  };
  for (const int hourWidth : {1, 2}) {
    for (const int minutes : {0, 1, 2, 3}) {
      // On the 24-hour clock, with nothing after.
      forms.push_back({"24-hour", [=](const TypedTime& time) -> std::optional<std::string> {
                         const auto tail = minutesText(minutes, time);
                         if (!tail) return std::nullopt;
                         return number(time.hour, hourWidth) + *tail;
                       }});
      // On the 12-hour clock, with "a" or "p", "am" or "pm", or "a.m." or "p.m.", spaced or not.
      for (const int marker : {0, 1, 2}) {
        for (const bool spaced : {false, true}) {
          forms.push_back({"12-hour", [=](const TypedTime& time) -> std::optional<std::string> {
                             const auto tail = minutesText(minutes, time);
                             if (!tail) return std::nullopt;
                             const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
                             const bool pm = time.hour >= 12;
                             const char* mark = marker == 0   ? (pm ? "p" : "a")
                                                : marker == 1 ? (pm ? "PM" : "AM")
                                                              : (pm ? "p.m." : "a.m.");
                             return number(hour, hourWidth) + *tail + (spaced ? " " : "") + mark;
                           }});
        }
      }
    }
  }
  return forms;
}

// Every day of these years (leap and not, a century that is not leap and one that is), and the
// first and last days the reader takes.
std::vector<TypedDate> manyDates() {
  std::vector<TypedDate> dates{{1, 1, 1}, {1, 12, 31}, {9999, 1, 1}, {9999, 12, 31}, {2400, 2, 29}};
  for (const int year : {1900, 1999, 2000, 2024, 2025, 2026, 2027, 2099}) {
    for (int month = 1; month <= 12; ++month) {
      const int days = month == 2 ? ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28)
                       : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                 : 31;
      for (int day = 1; day <= days; ++day) dates.push_back({year, month, day});
    }
  }
  return dates;
}

TEST(TypedDateReader, EveryFormOfEveryDateReadsBackAsThatDate) {
  const auto forms = dateForms();
  int written = 0;
  for (const TypedDate& date : manyDates()) {
    for (const DateForm& form : forms) {
      const auto text = form.write(date);
      if (!text) continue;
      ++written;
      const auto read = readTypedDate(*text, kToday, kAhead);
      ASSERT_EQ(read, std::optional<TypedDate>(date)) << form.name << ": \"" << *text << '"';
    }
  }
  EXPECT_GT(written, 100000) << "the forms wrote too few dates to stand for them all";
}

TEST(TypedTimeReader, EveryFormOfEveryMinuteReadsBackAsThatMinute) {
  const auto forms = timeForms();
  for (int hour = 0; hour < 24; ++hour) {
    for (int minute = 0; minute < 60; ++minute) {
      const TypedTime time{hour, minute};
      for (const TimeForm& form : forms) {
        const auto text = form.write(time);
        if (!text) continue;
        ASSERT_EQ(readTypedTime(*text), std::optional<TypedTime>(time)) << form.name << ": \"" << *text << '"';
      }
    }
  }
}

// A random text from pieces that dates and times are made of, and a few that they are not.
std::string randomText(std::mt19937& random, const std::vector<std::string>& pieces) {
  std::uniform_int_distribution<int> count(1, 6);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  for (int n = count(random); n > 0; --n) text += pieces[pick(random)];
  return text;
}

TEST(TypedDateReader, ARandomTextIsReadOnlyWhenAFormWritesItsDateSo) {
  const auto forms = dateForms();
  const std::vector<std::string> pieces = {
      "1", "2", "3", "0",   "9",   "12",  "13",   "29",        "31", "2026", "1999", "27", "00", " ",  " ",    ", ",
      "/", "-", ".", "dec", "Jan", "feb", "sept", "September", "st", "nd",   "rd",   "th", "x",  "of", "0776", "123"};
  std::mt19937 random(20261215);
  int read = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string text = randomText(random, pieces);
    const auto date = readTypedDate(text, kToday, kAhead);
    if (!date) continue;
    ++read;
    std::set<std::string> writes;
    for (const DateForm& form : forms) {
      if (const auto written = form.write(*date)) writes.insert(normalized(*written));
    }
    ASSERT_TRUE(writes.count(normalized(text)) == 1) << '"' << text << "\" read as " << date->year << "-" << date->month
                                                     << "-" << date->day << ", which no form writes so";
  }
  EXPECT_GT(read, 1000) << "too few random texts were dates to say anything";
}

TEST(TypedTimeReader, ARandomTextIsReadOnlyWhenAFormWritesItsTimeSo) {
  const auto forms = timeForms();
  const std::vector<std::string> pieces = {"1", "2", "0", "5", "7",  "9",  "12",   "13",  "30", "59", "60", ":",
                                           " ", ".", "a", "p", "am", "PM", "a.m.", "p.m", "m",  "x",  "00", "130"};
  std::mt19937 random(1215);
  int read = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string text = randomText(random, pieces);
    const auto time = readTypedTime(text);
    if (!time) continue;
    ++read;
    std::set<std::string> writes;
    for (const TimeForm& form : forms) {
      if (const auto written = form.write(*time)) writes.insert(normalized(*written));
    }
    ASSERT_TRUE(writes.count(normalized(text)) == 1)
        << '"' << text << "\" read as " << time->hour << ":" << time->minute << ", which no form writes so";
  }
  EXPECT_GT(read, 1000) << "too few random texts were times to say anything";
}

}  // namespace
}  // namespace pelmora
