// After Save refused a date it could not read ("Correct the date."), the next step a person takes in
// the event and transaction forms of the signed-in window: what the service keeps is the date they
// meant, or nothing, with the form still saying why.

#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselLabel.h"
#include "tests/screens/ScreenTree.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/screens/planner/SignedInRoadTest.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

enum class Form { event, transaction };
enum class Next { wholeDate, dateWithoutYear, tabAway, saveAgain, escape };

struct Row {
  Form form;
  const char* refused;
  Next next;
};
void PrintTo(const Row& row, std::ostream* out) {
  const char* nexts[] = {"a whole date", "a date without its year", "Tab away", "Save again", "Escape"};
  *out << (row.form == Form::event ? "event, " : "transaction, ") << row.refused << ", "
       << nexts[static_cast<int>(row.next)];
}

// Mar 3 the way the form looks from today: the next one for an event, the last one for a
// transaction (today itself either way).
std::string nearestMarch3(Form form) {
  const QDate today = QDate::currentDate();
  QDate day(today.year(), 3, 3);
  if (form == Form::event && day < today) day = day.addYears(1);
  if (form == Form::transaction && day > today) day = day.addYears(-1);
  return day.toString(Qt::ISODate).toStdString();
}

class DateCorrectionRoadTest : public SignedInRoadTest<::testing::TestWithParam<Row>> {
 protected:
  // A new event or transaction, filled in but for the date.
  void openForm(Form form) const {
    tree.window.key(form == Form::event ? Qt::Key_2 : Qt::Key_4, Qt::ControlModifier);
    tree.window.click(tree.window.findVisible("nav.plus"));
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() != nullptr; }));
    if (form == Form::event) {
      type(QStringLiteral("Corrected"));
      return;
    }
    for (const char* key : {"4", "2"}) tree.window.click(tree.window.findVisible(QString("key.") + key));
    tree.window.type(tree.window.findVisible<QLineEdit>("Category"), QStringLiteral("Corrected"));
  }

  void save() const {
    tree.window.click(tree.window.findVisible("nav.save"));
    pumpEvents();
  }

  std::optional<std::string> stored(Form form) const {
    if (form == Form::event) {
      const auto events = tree.service.events(userId);
      if (events.empty()) return std::nullopt;
      return events.front().date;
    }
    const auto transactions = tree.service.transactions(userId);
    if (transactions.empty()) return std::nullopt;
    return transactions.front().occurredOn;
  }

  QString errorLine() const {
    auto* line = tree.window.findVisible<TamselLabel>("form.error");
    return line != nullptr ? line->text() : QString();
  }
};

TEST_P(DateCorrectionRoadTest, KeepsTheDateMeantOrNothingAndSaysWhy) {
  const Row row = GetParam();
  openForm(row.form);
  ASSERT_TRUE(tabTo("Date"));
  type(QString::fromLatin1(row.refused));
  ListeningReader reader;
  save();
  ASSERT_TRUE(errorLine().startsWith(QStringLiteral("Correct the date."))) << errorLine().toStdString();

  // The keyboard is back in the field with all it shows chosen, and a reader hears what is chosen.
  auto* field = tree.window.findVisible<TamselDateTimeField>("Date");
  ASSERT_EQ(focused(), field);
  auto* edit = field->findChild<QLineEdit*>();
  ASSERT_TRUE(pumpEventsUntil([&] { return edit->selectedText() == edit->text(); }))
      << "chosen: \"" << edit->selectedText().toStdString() << "\" of \"" << edit->text().toStdString() << '"';
  EXPECT_EQ(choiceToldAfterNoting(reader, field), edit->text())
      << "a reader that notes the field as it takes it is told of no choice, or of another part";

  std::optional<std::string> meant;
  switch (row.next) {
    case Next::wholeDate:
      type(QStringLiteral("Mar 3, 2027"));
      meant = "2027-03-03";
      save();
      break;
    case Next::dateWithoutYear:
      type(QStringLiteral("Mar 3"));
      meant = nearestMarch3(row.form);
      save();
      break;
    case Next::tabAway:
      tree.window.key(Qt::Key_Tab);
      save();
      break;
    case Next::saveAgain:
      save();
      break;
    case Next::escape:
      tree.window.key(Qt::Key_Escape);
      ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr; })) << "Escape did not close the form";
      EXPECT_EQ(stored(row.form), std::nullopt);
      return;
  }
  if (meant) {
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && stored(row.form).has_value(); }))
        << "not saved; the form says: " << errorLine().toStdString();
    EXPECT_EQ(stored(row.form), meant);
    return;
  }
  EXPECT_NE(tree.page(), nullptr) << "the form closed";
  EXPECT_EQ(stored(row.form), std::nullopt);
  EXPECT_TRUE(errorLine().startsWith(QStringLiteral("Correct the date."))) << errorLine().toStdString();
  EXPECT_EQ(field->text(), QString::fromLatin1(row.refused)) << "what was typed is kept to correct";
}

std::vector<Row> allRows() {
  std::vector<Row> all;
  for (const Form form : {Form::event, Form::transaction}) {
    for (const char* refused : {"Feb 30", "2/30/27"}) {
      for (const Next next : {Next::wholeDate, Next::dateWithoutYear, Next::tabAway, Next::saveAgain, Next::escape}) {
        all.push_back({form, refused, next});
      }
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(AfterCorrectTheDate, DateCorrectionRoadTest, ::testing::ValuesIn(allRows()));

}  // namespace
}  // namespace pelmora::testing
