// Typing into a date or time field as a user does: keys go to the window and reach whatever has the
// keyboard, the field is entered with Tab, a click on one of its parts or Ctrl+A, and it sits in a
// row with a switch and a text field after it, as on the forms. What is typed stays in the field and
// sets the value typed, whatever separators were typed between the parts.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// How the keyboard comes into the field before typing.
enum class Entry { tab, clickFirstPart, clickMiddlePart, clickLastPart, selectAll, selectFromMiddlePart };

const char* nameOf(Entry entry) {
  switch (entry) {
    case Entry::tab:
      return "tab";
    case Entry::clickFirstPart:
      return "clickFirstPart";
    case Entry::clickMiddlePart:
      return "clickMiddlePart";
    case Entry::clickLastPart:
      return "clickLastPart";
    case Entry::selectAll:
      return "selectAll";
    case Entry::selectFromMiddlePart:
      return "selectFromMiddlePart";
  }
  return "";
}

struct TypingCase {
  TamselDateTimeKind kind;
  Entry entry;
  const char* typed;
  QDateTime expected;
};

std::string caseName(const TypingCase& c) {
  std::string typed;
  for (const char* at = c.typed; *at != '\0'; ++at) {
    if (std::isalnum(static_cast<unsigned char>(*at)) != 0) {
      typed += *at;
    } else if (*at == ' ') {
      typed += "_";
    } else if (*at == ',') {
      typed += "Comma";
    } else if (*at == ':') {
      typed += "Colon";
    } else if (*at == '/') {
      typed += "Slash";
    } else {
      typed += "Mark";
    }
  }
  return std::string(c.kind == TamselDateTimeKind::date ? "date_" : "time_") + nameOf(c.entry) + "_" + typed;
}

void PrintTo(const TypingCase& c, std::ostream* out) { *out << caseName(c); }

// A row as on the forms: a button before the field, then a switch and a text field after it.
class TypingRow {
 public:
  explicit TypingRow(TamselDateTimeKind kind)
      : before_(new QPushButton(QStringLiteral("Before"))),
        field_(new TamselDateTimeField(kind)),
        toggle_(new TamselToggle(false, {}, QStringLiteral("All day"))),
        note_(new QLineEdit) {
    auto* column = new QVBoxLayout(&window_);
    for (QWidget* widget : std::vector<QWidget*>{before_, field_, toggle_, note_}) column->addWidget(widget);
    // A morning in a year that is not a leap year, so neither AM nor the year is a lucky default.
    field_->setDateTime(QDateTime(QDate(2026, 7, 20), QTime(9, 0)));
    testing::settle(window_, QSize(320, 240));
    window_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  TamselDateTimeField* field() const { return field_; }
  TamselToggle* toggle() const { return toggle_; }
  QLineEdit* note() const { return note_; }
  QPushButton* before() const { return before_; }

  // A key to the window, as a keyboard sends it: it reaches whatever has the keyboard.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(window_.windowHandle(), key, modifiers);
  }
  // Shift goes down and up around a capital or a colon, as on a keyboard.
  void type(const QString& text) const {
    for (const QChar character : text) {
      const bool shifted = character.isUpper() || QStringLiteral(":?!\"").contains(character);
      QTest::keyClick(window_.windowHandle(), character.toLatin1(), shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }
  }
  // A click on the window at a point of `widget`: it lands on whatever lies there.
  void click(QWidget* widget, QPoint at) const {
    QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(&window_, at));
  }

  // The middle of the field's `index`th part (a run of letters or digits) as it shows now.
  QPoint partCentre(int index) const {
    QLineEdit* edit = field_->findChild<QLineEdit*>();
    const QString text = edit->text();
    auto parts = QRegularExpression(QStringLiteral("\\w+")).globalMatch(text);
    for (int i = 0; parts.hasNext(); ++i) {
      const auto part = parts.next();
      if (i != index) continue;
      const QFontMetrics metrics(edit->font());
      const int x =
          metrics.horizontalAdvance(text.left(part.capturedStart())) + metrics.horizontalAdvance(part.captured()) / 2;
      // The text starts after the edit's own small margin.
      return edit->mapTo(field_, QPoint(2 + x, edit->height() / 2));
    }
    ADD_FAILURE() << "no part " << index << " in " << text.toStdString();
    return {};
  }

  void enter(Entry entry) const {
    switch (entry) {
      case Entry::tab:
        before_->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab);
        break;
      case Entry::clickFirstPart:
        click(field_, partCentre(0));
        break;
      case Entry::clickMiddlePart:
        click(field_, partCentre(1));
        break;
      case Entry::clickLastPart:
        click(field_, partCentre(2));
        break;
      case Entry::selectAll:
        click(field_, partCentre(1));
        key(Qt::Key_A, Qt::ControlModifier);
        break;
      case Entry::selectFromMiddlePart: {
        // As a drag from the middle part to the end leaves it.
        click(field_, partCentre(1));
        QLineEdit* edit = field_->findChild<QLineEdit*>();
        const int start = static_cast<int>(edit->text().indexOf(QRegularExpression(QStringLiteral("\\W\\w"))) + 1);
        edit->setSelection(start, static_cast<int>(edit->text().size()) - start);
        break;
      }
    }
  }

 private:
  QWidget window_;
  QPushButton* before_;
  TamselDateTimeField* field_;
  TamselToggle* toggle_;
  QLineEdit* note_;
};

class DateTimeFieldTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DateTimeFieldTyping, KeepsTheKeyboardAndSetsTheValueTyped) {
  const TypingCase& c = GetParam();
  TypingRow row(c.kind);
  row.enter(c.entry);
  ASSERT_TRUE(row.field()->hasFocus());

  row.type(QString::fromLatin1(c.typed));
  EXPECT_TRUE(row.field()->hasFocus()) << "the keyboard went to "
                                       << (QApplication::focusWidget() != nullptr
                                               ? QApplication::focusWidget()->metaObject()->className()
                                               : "nothing");
  EXPECT_FALSE(row.toggle()->isOn()) << "a typed space pressed the switch after the field";
  EXPECT_EQ(row.note()->text(), QString()) << "typed text went on into the next field";

  row.key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), row.toggle()) << "Tab leaves the field";
  EXPECT_EQ(row.field()->dateTime(), c.expected)
      << row.field()->text().toStdString() << " held, " << c.expected.toString(Qt::ISODate).toStdString() << " typed";
}

// A field that only shows its value keeps it, whatever is typed into it: a month or an hour typed
// by number included.
TEST(DateTimeFieldReadOnly, KeepsItsValueWhateverIsTyped) {
  for (const auto& [kind, typed] :
       {std::pair{TamselDateTimeKind::date, "12/31/2026"}, std::pair{TamselDateTimeKind::time, "17:30"}}) {
    TypingRow row(kind);
    row.field()->setReadOnly(true);
    const QDateTime before = row.field()->dateTime();
    row.enter(Entry::tab);
    row.type(QString::fromLatin1(typed));
    EXPECT_EQ(row.field()->dateTime(), before) << typed;
  }
}

// A text the field cannot read stays as typed, marked and said, and the value from before stays;
// Return does not go on to the form, and the text read again later is taken.
TEST(DateTimeFieldRefusal, KeepsWhatWasTypedAndTheValueBeforeAndSaysWhatItExpects) {
  for (const auto& [kind, typed, good] : {std::tuple{TamselDateTimeKind::date, "Feb 30, 2026", "Mar 1, 2027"},
                                          std::tuple{TamselDateTimeKind::time, "25:00", "7p"}}) {
    TypingRow row(kind);
    const QDateTime before = row.field()->dateTime();
    QStringList said;
    QObject::connect(row.field(), &TamselDateTimeField::refused, [&said](const QString& message) { said << message; });
    row.enter(Entry::tab);
    row.type(QString::fromLatin1(typed));
    row.key(Qt::Key_Return);
    EXPECT_TRUE(row.field()->hasFocus()) << typed;
    EXPECT_TRUE(row.field()->isRefused()) << typed;
    row.key(Qt::Key_Tab);
    EXPECT_EQ(row.field()->text(), QString::fromLatin1(typed)) << "what was typed is still shown";
    EXPECT_EQ(row.field()->dateTime(), before) << typed;
    EXPECT_TRUE(row.field()->isRefused());
    ASSERT_EQ(said.size(), 1) << typed;
    EXPECT_TRUE(said.front().contains(QString::fromLatin1(typed))) << said.front().toStdString();
    EXPECT_EQ(row.field()->accessibleDescription(), said.front());
    const QImage look = row.field()->grab().toImage();
    EXPECT_TRUE(testing::sameColor(look.pixelColor(row.field()->width() / 2, 0), Tamsel::danger(), 6));

    row.key(Qt::Key_Backtab);
    ASSERT_TRUE(row.field()->hasFocus());
    row.type(QString::fromLatin1(good));
    row.key(Qt::Key_Tab);
    EXPECT_FALSE(row.field()->isRefused()) << good;
    EXPECT_NE(row.field()->dateTime(), before) << good;
    EXPECT_TRUE(row.field()->accessibleDescription().isEmpty());
  }
}

// Tab or Shift+Tab into the field, over a text it refused or a value it shows: nothing in its text
// moves until the program has announced the focus (its focusChanged, right after which Qt tells a
// screen reader). A caret or selection moved before that made the reader take the field as its
// place without a word and then pass over the focus. The whole text is chosen right after, and a
// key typed at once still replaces it.
TEST(DateTimeFieldRefusal, TheTextMovesOnlyOnceAReaderIsToldOfTheFocus) {
  for (const bool refused : {true, false}) {
    for (const Qt::Key back : {Qt::Key_Tab, Qt::Key_Backtab}) {
      const std::string label =
          std::string(refused ? "refused, " : "read, ") + (back == Qt::Key_Tab ? "Tab" : "Shift+Tab");
      TypingRow row(TamselDateTimeKind::date);
      row.enter(Entry::tab);
      if (refused) row.type(QStringLiteral("Orca plums"));
      row.key(Qt::Key_Tab);
      ASSERT_EQ(row.field()->isRefused(), refused) << label;
      // Out to the control on the far side, then back in.
      if (back == Qt::Key_Tab) row.before()->setFocus(Qt::TabFocusReason);
      const QLineEdit* edit = row.field()->findChild<QLineEdit*>();
      const int cursor = edit->cursorPosition();
      ASSERT_FALSE(edit->hasSelectedText()) << label;
      std::optional<std::pair<int, QString>> announced;  // the caret and selection as the focus is told
      const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget* /*old*/, QWidget* now) {
        if (now == row.field()) announced.emplace(edit->cursorPosition(), edit->selectedText());
      });
      row.key(back);
      QObject::disconnect(watch);
      ASSERT_TRUE(announced.has_value()) << label;
      EXPECT_EQ(announced->first, cursor) << label << ": the caret moved before the focus was told";
      EXPECT_EQ(announced->second, QString()) << label << ": a selection before the focus was told";
      QTRY_VERIFY_WITH_TIMEOUT(edit->selectedText() == edit->text(), 5000);
      EXPECT_EQ(edit->text(), refused ? QStringLiteral("Orca plums") : QStringLiteral("Jul 20, 2026")) << label;
    }
  }
  // Typed the moment the keyboard is in, a date replaces the whole text all the same.
  TypingRow row(TamselDateTimeKind::date);
  row.enter(Entry::tab);
  row.type(QStringLiteral("Orca plums"));
  row.key(Qt::Key_Tab);
  row.key(Qt::Key_Backtab);
  row.type(QStringLiteral("Mar 4, 2027"));
  row.key(Qt::Key_Tab);
  EXPECT_FALSE(row.field()->isRefused());
  EXPECT_EQ(row.field()->date(), QDate(2027, 3, 4));
}

// Come to by Tab, Down steps the first part; coming back with Shift+Tab, the last one, as the
// stock edit chooses, although the whole text is chosen so that typing replaces it.
TEST(DateTimeFieldRefusal, DownStepsThePartTabCameTo) {
  struct Case {
    TamselDateTimeKind kind;
    Qt::Key way;
    QDateTime expected;
  };
  const QDate day(2026, 7, 20);
  for (const Case& c : {Case{TamselDateTimeKind::time, Qt::Key_Tab, QDateTime(day, QTime(8, 0))},
                        Case{TamselDateTimeKind::time, Qt::Key_Backtab, QDateTime(day, QTime(21, 0))},
                        Case{TamselDateTimeKind::date, Qt::Key_Tab, QDateTime(day.addMonths(-1), QTime(9, 0))},
                        Case{TamselDateTimeKind::date, Qt::Key_Backtab, QDateTime(day.addYears(-1), QTime(9, 0))}}) {
    TypingRow row(c.kind);
    QWidget* from = c.way == Qt::Key_Tab ? static_cast<QWidget*>(row.before()) : row.toggle();
    from->setFocus(Qt::TabFocusReason);
    row.key(c.way);
    const QLineEdit* edit = row.field()->findChild<QLineEdit*>();
    QTRY_VERIFY_WITH_TIMEOUT(edit->selectedText() == edit->text(), 5000);
    row.key(Qt::Key_Down);
    EXPECT_EQ(row.field()->dateTime().toString(Qt::ISODate).toStdString(),
              c.expected.toString(Qt::ISODate).toStdString())
        << edit->text().toStdString();
  }
}

// However the keyboard comes back into a field that refused "Feb 30" (Tab, Shift+Tab, a refusal
// putting it back from elsewhere or while it is there, a page closing over it, a click on its first
// part), a whole date typed there at once is read whole, with or without its year, and the field
// holds that date. Every way but the click chooses the whole text, and a reader hears what is chosen.
TEST(DateTimeFieldEntry, EveryWayBackAfterARefusalReadsAWholeDateTypedThere) {
  enum class Way { tab, backtab, takenBack, takenBackWhileIn, pageClosed, clickFirstPart, monthChosen };
  const Way ways[] = {Way::tab,        Way::backtab,        Way::takenBack,  Way::takenBackWhileIn,
                      Way::pageClosed, Way::clickFirstPart, Way::monthChosen};
  struct Typed {
    const char* text;
    YearLeftOut look;
  };
  const Typed typeds[] = {
      {"Mar 3, 2027", YearLeftOut::ahead}, {"Mar 3", YearLeftOut::ahead}, {"Mar 3", YearLeftOut::behind}};
  const QDate today = QDate::currentDate();
  for (const Way way : ways) {
    for (const Typed& typed : typeds) {
      SCOPED_TRACE(std::to_string(static_cast<int>(way)) + " " + typed.text +
                   (typed.look == YearLeftOut::ahead ? " ahead" : " behind"));
      TypingRow row(TamselDateTimeKind::date);
      row.field()->setYearLeftOut(typed.look);
      row.enter(Entry::tab);
      row.type(QStringLiteral("Feb 30"));
      row.key(Qt::Key_Tab);
      ASSERT_TRUE(row.field()->isRefused());
      const QLineEdit* edit = row.field()->findChild<QLineEdit*>();
      testing::ListeningReader reader;
      switch (way) {
        case Way::tab:
          row.before()->setFocus(Qt::TabFocusReason);
          row.key(Qt::Key_Tab);
          break;
        case Way::backtab:
          row.key(Qt::Key_Backtab);
          break;
        case Way::takenBack:
          row.field()->takeBackKeyboard();
          break;
        case Way::takenBackWhileIn:
          row.click(row.field(), row.partCentre(0));
          ASSERT_NE(edit->selectedText(), edit->text());
          row.field()->takeBackKeyboard();
          break;
        case Way::pageClosed:
          row.field()->setFocus(Qt::OtherFocusReason);
          break;
        case Way::clickFirstPart:
          row.click(row.field(), row.partCentre(0));
          break;
        case Way::monthChosen:
          // As a double click on the month leaves it: "Feb" alone chosen.
          row.click(row.field(), row.partCentre(0));
          const_cast<QLineEdit*>(edit)->setSelection(0, 3);
          break;
      }
      ASSERT_TRUE(row.field()->hasFocus());
      if (way != Way::clickFirstPart && way != Way::monthChosen) {
        QDeadlineTimer deadline(5000);
        while (edit->selectedText() != edit->text() && !deadline.hasExpired()) {
          QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(edit->selectedText(), edit->text()) << "not the whole text chosen";
        EXPECT_EQ(testing::choiceToldAfterNoting(reader, row.field()), QStringLiteral("Feb 30"))
            << "a reader that notes the field as it takes it is told of no choice, or of another";
      }
      row.type(QString::fromLatin1(typed.text));
      row.key(Qt::Key_Tab);
      QDate meant(2027, 3, 3);
      if (QString::fromLatin1(typed.text) == QStringLiteral("Mar 3")) {
        meant = QDate(today.year(), 3, 3);
        if (typed.look == YearLeftOut::ahead && meant < today) meant = meant.addYears(1);
        if (typed.look == YearLeftOut::behind && meant > today) meant = meant.addYears(-1);
      }
      EXPECT_FALSE(row.field()->isRefused()) << row.field()->text().toStdString();
      EXPECT_EQ(row.field()->date(), meant) << row.field()->text().toStdString();
    }
  }
}

// A date pasted over the whole text is read as a typed one.
TEST(DateTimeFieldRefusal, APastedDateIsReadWhole) {
  TypingRow row(TamselDateTimeKind::date);
  row.enter(Entry::selectAll);
  QGuiApplication::clipboard()->setText(QStringLiteral("2027-01-02"));
  row.key(Qt::Key_V, Qt::ControlModifier);
  row.key(Qt::Key_Tab);
  EXPECT_EQ(row.field()->date(), QDate(2027, 1, 2)) << row.field()->text().toStdString();
  EXPECT_EQ(row.field()->text(), QStringLiteral("Jan 2, 2027"));
}

QDateTime at(int hour, int minute) { return QDateTime(QDate(2026, 7, 20), QTime(hour, minute)); }
QDateTime on(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(9, 0)); }

constexpr auto kDate = TamselDateTimeKind::date;
constexpr auto kTime = TamselDateTimeKind::time;

INSTANTIATE_TEST_SUITE_P(
    Kit, DateTimeFieldTyping,
    ::testing::Values(
        // Entered with Tab: typing starts at the first part.
        TypingCase{kDate, Entry::tab, "Jan 1, 2027", on(2027, 1, 1)},
        TypingCase{kDate, Entry::tab, "Jan 1 2027", on(2027, 1, 1)},
        TypingCase{kDate, Entry::tab, "Dec 1, 2026", on(2026, 12, 1)},
        TypingCase{kDate, Entry::tab, "Dec 31, 2026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::tab, "dec312026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::tab, "Feb 3/2027", on(2027, 2, 3)},
        TypingCase{kDate, Entry::tab, "Mar 5, 2024", on(2024, 3, 5)},
        TypingCase{kTime, Entry::tab, "10:00 AM", at(10, 0)}, TypingCase{kTime, Entry::tab, "2:30 PM", at(14, 30)},
        TypingCase{kTime, Entry::tab, "2:30 AM", at(2, 30)}, TypingCase{kTime, Entry::tab, "1:30 AM", at(1, 30)},
        TypingCase{kTime, Entry::tab, "1 30 pm", at(13, 30)}, TypingCase{kTime, Entry::tab, "11:30 PM", at(23, 30)},
        TypingCase{kTime, Entry::tab, "930pm", at(21, 30)}, TypingCase{kTime, Entry::tab, "1130pm", at(23, 30)},
        TypingCase{kTime, Entry::tab, "5:3PM", at(17, 3)},
        TypingCase{kDate, Entry::tab, "12/31/2026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::tab, "1/2/2027", on(2027, 1, 2)}, TypingCase{kTime, Entry::tab, "5:30 PM", at(17, 30)},
        TypingCase{kTime, Entry::tab, "17:30", at(17, 30)},
        // Without AM or PM an hour is on the 24-hour clock: "12:30" is after noon, "245" is 2:45 in
        // the morning.
        TypingCase{kTime, Entry::tab, "20:15", at(20, 15)}, TypingCase{kTime, Entry::tab, "23:45", at(23, 45)},
        TypingCase{kTime, Entry::tab, "2015", at(20, 15)}, TypingCase{kTime, Entry::tab, "245", at(2, 45)},
        TypingCase{kTime, Entry::tab, "2 pm", at(14, 0)}, TypingCase{kTime, Entry::tab, "12:30", at(12, 30)},
        TypingCase{kTime, Entry::tab, "0:15", at(0, 15)}, TypingCase{kTime, Entry::tab, "00:15", at(0, 15)},
        TypingCase{kTime, Entry::tab, "09:30 PM", at(21, 30)},
        TypingCase{kTime, Entry::clickFirstPart, "20:15", at(20, 15)},
        // The other ways people write them: a two-digit year, the year first, the day first, a bare
        // "p".
        TypingCase{kDate, Entry::tab, "1/2/27", on(2027, 1, 2)},
        TypingCase{kDate, Entry::tab, "2027-01-02", on(2027, 1, 2)},
        TypingCase{kDate, Entry::tab, "31 Dec 2026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::tab, "December 1st, 2026", on(2026, 12, 1)},
        TypingCase{kTime, Entry::tab, "7p", at(19, 0)}, TypingCase{kTime, Entry::tab, "7:15 a.m.", at(7, 15)},
        TypingCase{kDate, Entry::clickLastPart, "1/2/27", on(2027, 1, 2)},
        TypingCase{kTime, Entry::selectAll, "12:30", at(12, 30)},
        // A click puts the keyboard in the part clicked: a part typed there is that part alone, and
        // a whole value typed from a later part is read from the first part.
        TypingCase{kDate, Entry::clickFirstPart, "Dec 31, 2026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::clickMiddlePart, "Dec 31, 2026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::clickLastPart, "Dec 31, 2026", on(2026, 12, 31)},
        TypingCase{kDate, Entry::clickMiddlePart, "4", on(2026, 7, 4)},
        TypingCase{kDate, Entry::clickLastPart, "2030", on(2030, 7, 20)},
        TypingCase{kTime, Entry::clickFirstPart, "11:30 PM", at(23, 30)},
        TypingCase{kTime, Entry::clickMiddlePart, "11:30 PM", at(23, 30)},
        TypingCase{kTime, Entry::clickMiddlePart, "2:30 PM", at(14, 30)},
        TypingCase{kTime, Entry::clickLastPart, "1:30 AM", at(1, 30)},
        TypingCase{kTime, Entry::clickMiddlePart, "45", at(9, 45)},
        TypingCase{kTime, Entry::clickLastPart, "pm", at(21, 0)},
        // Ctrl+A: what is typed replaces the whole value, from the first part.
        TypingCase{kDate, Entry::selectAll, "Dec 31, 2026", on(2026, 12, 31)},
        TypingCase{kTime, Entry::selectAll, "11:30 PM", at(23, 30)},
        TypingCase{kTime, Entry::selectAll, "22:05", at(22, 5)},
        // A selection from a later part to the end: typing begins where it starts.
        TypingCase{kDate, Entry::selectFromMiddlePart, "4, 2030", on(2030, 7, 4)},
        TypingCase{kTime, Entry::selectFromMiddlePart, "45 pm", at(21, 45)}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return caseName(info.param); });

}  // namespace
}  // namespace pelmora
