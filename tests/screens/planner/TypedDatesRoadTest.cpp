// A date and a time typed into the event and transaction forms of the signed-in window, with the
// keyboard reaching the fields by Tab or by a click, reach the household service as typed: the
// typing never wanders into the next control (the time, the all-day switch, the note).

#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/screens/ScreenTree.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/screens/planner/SignedInRoadTest.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace pelmora::testing {
namespace {

enum class Reach { tab, click };

class TypedDatesRoadTest : public SignedInRoadTest<> {
 protected:
  // Brings the keyboard into the date or time field: by Tab from where it is, or by a click on the
  // middle of the field's second part (the day, or the minutes).
  void reach(const char* name, Reach how) const {
    if (how == Reach::tab) {
      ASSERT_TRUE(tabTo(name)) << "Tab did not reach " << name << "; it is on " << focusedName();
      return;
    }
    auto* field = tree.window.findVisible<TamselDateTimeField>(name);
    ASSERT_NE(field, nullptr);
    QLineEdit* edit = field->findChild<QLineEdit*>();
    const QString text = edit->text();
    auto parts = QRegularExpression(QStringLiteral("\\w+")).globalMatch(text);
    parts.next();
    const auto second = parts.next();
    const QFontMetrics metrics(edit->font());
    const int x = 2 + metrics.horizontalAdvance(text.left(second.capturedStart())) +
                  metrics.horizontalAdvance(second.captured()) / 2;
    userClick(edit, QPoint(x, edit->height() / 2));
    ASSERT_EQ(focused(), field) << "the click did not give " << name << " the keyboard";
  }

  std::optional<FakeEventRecord> eventTitled(const std::string& title) const {
    const auto events = tree.service.events(userId);
    auto found = std::find_if(events.begin(), events.end(), [&](const auto& event) { return event.title == title; });
    if (found == events.end()) return std::nullopt;
    return *found;
  }
};

struct EventCase {
  Reach reach;
  const char* date;
  const char* time;
  const char* storedDate;
  const char* storedTime;
};

// New event: a title, the date, the time, Save; what the service keeps is the date and time typed,
// a timed event (the all-day switch untouched).
TEST_F(TypedDatesRoadTest, TheEventFormSavesTheDateAndTimeTyped) {
  const EventCase cases[] = {
      {Reach::tab, "Jan 1, 2027", "10:00 AM", "2027-01-01", "10:00"},
      {Reach::tab, "Dec 31 2026", "2:30 PM", "2026-12-31", "14:30"},
      {Reach::tab, "Mar 5, 2024", "2:30 AM", "2024-03-05", "02:30"},
      {Reach::tab, "Feb 3/2027", "1:30 AM", "2027-02-03", "01:30"},
      {Reach::tab, "1/2/2027", "17:30", "2027-01-02", "17:30"},
      {Reach::click, "Dec 31, 2026", "11:30 PM", "2026-12-31", "23:30"},
      {Reach::click, "Jan 1, 2027", "5:30 PM", "2027-01-01", "17:30"},
      {Reach::tab, "1/2/27", "12:30", "2027-01-02", "12:30"},
      {Reach::tab, "2027-01-02", "7p", "2027-01-02", "19:00"},
      {Reach::click, "1/2/27", "7:15 am", "2027-01-02", "07:15"},
  };
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  ASSERT_EQ(tree.contentName(), "calendar");
  int number = 0;
  for (const EventCase& c : cases) {
    const std::string title = "Event " + std::to_string(++number);
    SCOPED_TRACE(title + ": " + c.date + " / " + c.time + (c.reach == Reach::tab ? " by Tab" : " by click"));
    tree.window.click(tree.window.findVisible("nav.plus"));
    ASSERT_EQ(tree.pageTitle(), "New event");
    ASSERT_EQ(focusedName(), "Title");
    type(QString::fromStdString(title));

    reach("Date", c.reach);
    type(QString::fromLatin1(c.date));
    EXPECT_EQ(focusedName(), "Date") << "the typed date left its field";
    if (c.reach == Reach::tab) {
      tree.window.key(Qt::Key_Tab);
      ASSERT_EQ(focusedName(), "Time");
    }
    reach("Time", c.reach);
    type(QString::fromLatin1(c.time));
    EXPECT_EQ(focusedName(), "Time") << "the typed time left its field";
    EXPECT_FALSE(tree.window.findVisible<TamselToggle>("All day")->isOn());
    tree.window.click(tree.window.findVisible("nav.save"));
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && eventTitled(title).has_value(); }));

    const FakeEventRecord stored = *eventTitled(title);
    EXPECT_EQ(stored.date, c.storedDate);
    EXPECT_EQ(stored.time, c.storedTime) << "an empty time is an all-day event";
  }
}

struct TransactionCase {
  Reach reach;
  const char* date;
  const char* storedDate;
};

// New transaction: an amount on the keypad, a category, the date and a note; the date is the one
// typed and the note holds only the note.
TEST_F(TypedDatesRoadTest, TheTransactionFormSavesTheDateTypedAndKeepsItOutOfTheNote) {
  const TransactionCase cases[] = {
      {Reach::tab, "Dec 1, 2026", "2026-12-01"},   {Reach::tab, "Nov 9 2026", "2026-11-09"},
      {Reach::click, "Dec 1, 2026", "2026-12-01"}, {Reach::tab, "2027-01-02", "2027-01-02"},
      {Reach::tab, "1/2/27", "2027-01-02"},
  };
  tree.window.key(Qt::Key_4, Qt::ControlModifier);
  ASSERT_EQ(tree.contentName(), "budget");
  int number = 0;
  for (const TransactionCase& c : cases) {
    const std::string note = "Note " + std::to_string(++number);
    const std::string category = "Lunch " + std::to_string(number);
    SCOPED_TRACE(std::string(c.date) + (c.reach == Reach::tab ? " by Tab" : " by click"));
    tree.window.click(tree.window.findVisible("nav.plus"));
    ASSERT_EQ(tree.pageTitle(), "New transaction");
    for (const char* key : {"4", "2"}) tree.window.click(tree.window.findVisible(QString("key.") + key));
    tree.window.type(tree.window.findVisible<QLineEdit>("Category"), QString::fromStdString(category));

    reach("Date", c.reach);
    type(QString::fromLatin1(c.date));
    EXPECT_EQ(focusedName(), "Date") << "the typed date left its field";
    ASSERT_TRUE(tabTo("Note (optional)"));
    type(QString::fromStdString(note));
    tree.window.click(tree.window.findVisible("nav.save"));
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return tree.page() == nullptr && tree.service.transactions(userId).size() == std::size_t(number); }));

    const auto stored = tree.service.transactions(userId);
    const auto saved =
        std::find_if(stored.begin(), stored.end(), [&](const auto& t) { return t.category == category; });
    ASSERT_NE(saved, stored.end());
    EXPECT_EQ(saved->occurredOn, c.storedDate);
    EXPECT_EQ(saved->note.value_or(""), note) << "the date's digits went into the note";
    EXPECT_EQ(saved->amountCents, 42);
  }
}

// A date or a time the field cannot read is refused where it was typed: Save keeps the form open,
// the form's line says which field to correct, the keyboard goes there, and nothing is saved.
TEST_F(TypedDatesRoadTest, SaveSaysWhichFieldToCorrectAndSavesNothing) {
  struct Refused {
    int tab;
    const char* typedIn;
    const char* typed;
    const char* said;
  };
  for (const Refused& c :
       {Refused{2, "Date", "Feb 30, 2027", "Correct the date."}, Refused{2, "Time", "25:30", "Correct the time."},
        Refused{4, "Date", "13/13/2027", "Correct the date."}}) {
    SCOPED_TRACE(std::string(c.typedIn) + " " + c.typed);
    tree.window.key(c.tab == 2 ? Qt::Key_2 : Qt::Key_4, Qt::ControlModifier);
    tree.window.click(tree.window.findVisible("nav.plus"));
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() != nullptr; }));
    if (c.tab == 2) {
      type(QStringLiteral("Refused"));
    } else {
      for (const char* key : {"4", "2"}) tree.window.click(tree.window.findVisible(QString("key.") + key));
      tree.window.type(tree.window.findVisible<QLineEdit>("Category"), QStringLiteral("Refused"));
    }
    reach(c.typedIn, Reach::tab);
    type(QString::fromLatin1(c.typed));
    tree.window.click(tree.window.findVisible("nav.save"));
    pumpEvents();

    ASSERT_NE(tree.page(), nullptr) << "the form closed";
    auto* line = tree.window.findVisible<TamselLabel>("form.error");
    ASSERT_NE(line, nullptr) << "no line says what to correct";
    EXPECT_TRUE(line->text().startsWith(QString::fromLatin1(c.said))) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains(QString::fromLatin1(c.typed))) << line->text().toStdString();
    auto* field = tree.window.findVisible<TamselDateTimeField>(c.typedIn);
    EXPECT_EQ(focused(), field) << "the keyboard is not on the field to correct";
    EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "what was typed is kept";
    EXPECT_TRUE(field->isRefused());
    EXPECT_TRUE(tree.service.events(userId).empty());
    EXPECT_TRUE(tree.service.transactions(userId).empty());
    tree.window.click(tree.window.findVisible("nav.back"));
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr; }));
  }
}

}  // namespace
}  // namespace pelmora::testing
