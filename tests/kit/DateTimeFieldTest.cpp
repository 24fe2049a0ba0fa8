#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "tests/kit/KitTestSupport.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
}

// Years 1 to 9999 are all dates the service keeps: none is put back to a nearer one.
TEST(TamselDateTimeFieldTest, HoldsEveryDateFromYearOneToYear9999) {
  TamselDateTimeField field(TamselDateTimeKind::date);
  for (const QDate& date : {QDate(1, 1, 1), QDate(1700, 3, 4), QDate(1752, 9, 13), QDate(9999, 12, 31)}) {
    field.setDate(date);
    EXPECT_EQ(field.date(), date) << date.toString(Qt::ISODate).toStdString();
  }
  field.setDate(QDate(1, 1, 1));
  field.stepBy(-1);
  EXPECT_EQ(field.date(), QDate(1, 1, 1)) << "no year 0";
}

// A reader speaks a step when the field's value changes: every step of a date or a time gives a
// new number, and the field's text is what it shows.
TEST(TamselDateTimeFieldTest, EachStepIsANewValueForAReader) {
  for (const TamselDateTimeKind kind : {TamselDateTimeKind::date, TamselDateTimeKind::time}) {
    TamselDateTimeField field(kind);
    field.setDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(face->valueInterface(), nullptr);
    ASSERT_NE(face->textInterface(), nullptr);
    EXPECT_EQ(face->role(), QAccessible::SpinBox);
    std::vector<double> values{face->valueInterface()->currentValue().toDouble()};
    for (int step : {1, 1, -1}) {
      field.stepBy(step);
      values.push_back(face->valueInterface()->currentValue().toDouble());
      EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()), field.text());
    }
    EXPECT_LT(values[0], values[1]);
    EXPECT_LT(values[1], values[2]);
    EXPECT_EQ(values[3], values[1]) << "a step back is the value before";
  }
}

TEST(TamselDateTimeFieldTest, LooksLikeTheKitsTextField) {
  TamselDateTimeField date(TamselDateTimeKind::date);
  TamselDateTimeField time(TamselDateTimeKind::time);
  time.setTime(QTime(14, 30));
  date.setDate(QDate(2024, 9, 30));
  testing::settle(date, date.sizeHint());
  EXPECT_EQ(date.height(), TamselDateTimeField::kHeight);
  EXPECT_EQ(date.font().pixelSize(), TamselFont::system(16).font.pixelSize());
  EXPECT_EQ(time.text(), "2:30 PM");
  EXPECT_EQ(date.text(), "Sep 30, 2024");
  const QImage image = date.grab().toImage();
  EXPECT_TRUE(testing::sameColor(image.pixelColor(date.width() / 2, 0), Tamsel::inputLine(), 6));
  EXPECT_TRUE(testing::sameColor(image.pixelColor(4, date.height() / 2), Tamsel::panel()));
  EXPECT_TRUE(time.calendarButtonRect().isEmpty());
}

TEST(TamselDateTimeFieldTest, TheCalendarButtonAndItsKeysOpenAMonthThatSetsTheDay) {
  TamselDateTimeField field(TamselDateTimeKind::date);
  field.setDate(QDate(2024, 3, 5));
  testing::settle(field, field.sizeHint());
  QSignalSpy changes(&field, &QDateTimeEdit::dateChanged);

  testing::click(&field, QPointF(field.calendarButtonRect().center()));
  QCalendarWidget* month = field.calendar();
  ASSERT_NE(month, nullptr);
  EXPECT_TRUE(month->isVisible());
  EXPECT_EQ(month->selectedDate(), QDate(2024, 3, 5));
  EXPECT_EQ(month->minimumDate(), QDate(1, 1, 1));
  month->setSelectedDate(QDate(2024, 3, 19));
  emit month->activated(QDate(2024, 3, 19));
  QApplication::processEvents();
  EXPECT_EQ(field.date(), QDate(2024, 3, 19));
  EXPECT_EQ(changes.count(), 1);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(field.calendar(), nullptr) << "closed once a day is chosen";

  for (const auto& [key, modifiers] : {std::pair{int(Qt::Key_Down), Qt::KeyboardModifiers(Qt::AltModifier)},
                                       std::pair{int(Qt::Key_F4), Qt::KeyboardModifiers(Qt::NoModifier)}}) {
    sendKey(&field, key, modifiers);
    ASSERT_NE(field.calendar(), nullptr);
    field.calendar()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TamselDateTimeField time(TamselDateTimeKind::time);
  time.openCalendar();
  EXPECT_EQ(time.calendar(), nullptr) << "a time has no calendar";
}

// The newest thing the month said to a reader, within `where`.
QString lastSpoken(QWidget* where) {
  const auto spoken = where->findChildren<TamselLabel*>(QStringLiteral("spoken"));
  return spoken.isEmpty() ? QString() : spoken.back()->text();
}

// The month speaks a date, not a grid: the day, month and year as the keyboard moves, and the
// date chosen on Return.
TEST(TamselDateTimeFieldTest, TheMonthSpeaksTheDateTheKeyboardIsOn) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* field = new TamselDateTimeField(TamselDateTimeKind::date);
  column->addWidget(field);
  field->setDate(QDate(2024, 3, 5));
  testing::settle(window, QSize(300, 100));
  QApplication::setActiveWindow(&window);
  field->setFocus(Qt::TabFocusReason);
  QTest::keyClick(field, Qt::Key_F4);
  QCalendarWidget* month = field->calendar();
  ASSERT_NE(month, nullptr);
  EXPECT_TRUE(lastSpoken(month).startsWith(QStringLiteral("Choose a date."))) << lastSpoken(month).toStdString();
  EXPECT_TRUE(lastSpoken(month).endsWith(QStringLiteral("Tuesday, March 5, 2024")));
  auto* days = month->findChild<QAbstractItemView*>();
  ASSERT_NE(days, nullptr);
  for (const auto& [key, said] :
       {std::pair{Qt::Key_Right, "Wednesday, March 6, 2024"}, std::pair{Qt::Key_Down, "Wednesday, March 13, 2024"},
        std::pair{Qt::Key_PageDown, "Saturday, April 13, 2024"},
        std::pair{Qt::Key_PageUp, "Wednesday, March 13, 2024"}}) {
    QTest::keyClick(days, key);
    EXPECT_EQ(lastSpoken(month), QString::fromLatin1(said));
    EXPECT_EQ(days->accessibleName(), QString::fromLatin1(said)) << "where the keyboard is, asked again";
  }
  QTest::keyClick(days, Qt::Key_Return);
  EXPECT_EQ(field->date(), QDate(2024, 3, 13));
  EXPECT_EQ(lastSpoken(&window), QStringLiteral("Wednesday, March 13, 2024 chosen"));
}

// Counts the releases of Alt that reach the whole program, as a menu bar watches for them.
struct AltReleases : QObject {
  int seen = 0;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) ++seen;
    return false;
  }
};

// Alt+Down opens the month, and the release of its Alt reaches nothing else in the program: a
// menu bar takes a lone Alt's release as a call to its menus.

TEST(TamselDateTimeFieldTest, AltDownNeverReachesTheMenus) {
  AltReleases releases;
  // Watching the whole program, as a menu bar does once Alt goes down.
  qApp->installEventFilter(&releases);
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* field = new TamselDateTimeField(TamselDateTimeKind::date);
  column->addWidget(field);
  testing::settle(window, QSize(300, 100));
  QApplication::setActiveWindow(&window);
  field->setFocus(Qt::TabFocusReason);
  // Alt goes down, then Down; Down comes up, then Alt (in the month now open).
  QTest::keyPress(field, Qt::Key_Down, Qt::AltModifier);
  ASSERT_NE(field->calendar(), nullptr);
  QTest::keyRelease(field->calendar(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(releases.seen, 0) << "the Alt of Alt+Down was released to the program";
  // The next lone Alt is the menus' again.
  QTest::keyClick(field->calendar(), Qt::Key_Alt);
  EXPECT_EQ(releases.seen, 1);
  qApp->removeEventFilter(&releases);
}

// Under a screen reader the program gets each key press only once the reader has seen it, so the
// X server's Alt down, Down down, Alt up can reach the program as Alt down, Alt up, Down: a menu bar
// took that for a lone Alt and opened its menus with the Down. The Down's going down, seen as the
// X server sends it, keeps that Alt's release from the menus; the month opens, no menu does.
TEST(TamselDateTimeFieldTest, AltDownHeldBackByAReaderStillNeverReachesTheMenus) {
  AltReleases releases;
  qApp->installEventFilter(&releases);
  QMainWindow window;
  QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Pelmora"));
  menu->addAction(QStringLiteral("Check for Updates"));
  auto* field = new TamselDateTimeField(TamselDateTimeKind::date);
  window.setCentralWidget(field);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus(Qt::TabFocusReason);
  QWindow* handle = window.windowHandle();
  // Alt goes down: the menu bar starts to watch for its release (the press itself is held back).
  QKeyEvent altOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(field, &altOverride);
  // Down goes down at the X server, Alt held (its modifier bit in the state at byte 28); the
  // program's key press for it is held back.
  std::array<unsigned char, 32> downPress{};
  downPress[0] = 2;
  downPress[1] = 116;
  downPress[28] = 0x8;
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", downPress.data(), &result);
  // Alt comes up before the held Down reaches the program.
  QTest::keyRelease(handle, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(window.menuBar()->activeAction(), nullptr) << "the menu bar took the Alt's release";
  // The held Down, let through at last.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
  QApplication::sendEvent(handle, &down);
  EXPECT_NE(field->calendar(), nullptr) << "the month did not open";
  EXPECT_FALSE(menu->isVisible()) << "a menu opened";
  QKeyEvent downUp(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(handle, &downUp);
  if (field->calendar() != nullptr) field->calendar()->close();
  menu->close();
  // A lone Alt afterwards reaches the program again (nothing is left to take its release).
  const int before = releases.seen;
  QTest::keyClick(field, Qt::Key_Alt);
  EXPECT_EQ(releases.seen, before + 1) << "a lone Alt no longer reaches the program";
  qApp->removeEventFilter(&releases);
}

TEST(TamselDateTimeFieldTest, UpAndDownStepThePartUnderTheCursor) {
  TamselDateTimeField field(TamselDateTimeKind::date);
  field.setDate(QDate(2024, 3, 5));
  testing::settle(field, field.sizeHint());
  field.setFocus();
  // The keyboard come in, its whole text is chosen; then the cursor goes to the day.
  QCoreApplication::processEvents();
  field.setCurrentSection(QDateTimeEdit::DaySection);
  sendKey(&field, Qt::Key_Up);
  sendKey(&field, Qt::Key_Up);
  EXPECT_EQ(field.date(), QDate(2024, 3, 7));
  sendKey(&field, Qt::Key_Down);
  EXPECT_EQ(field.date(), QDate(2024, 3, 6));
}

TEST(TamselDateTimeFieldTest, TabLeavesTheFieldFromAnyPartAndBacktabComesBack) {
  for (const TamselDateTimeKind kind : {TamselDateTimeKind::date, TamselDateTimeKind::time}) {
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* field = new TamselDateTimeField(kind);
    auto* after = new QPushButton(QStringLiteral("After"));
    for (QWidget* widget : std::vector<QWidget*>{before, field, after}) column->addWidget(widget);
    testing::settle(form, QSize(300, 200));
    QApplication::setActiveWindow(&form);
    field->setFocus(Qt::TabFocusReason);
    field->setCurrentSectionIndex(0);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "from the first part";
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->setCurrentSectionIndex(1);
    QTest::keyClick(field, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before) << "from a middle part";
  }
}

// Left and Right go a part at a time, Up and Down step the part the cursor is in, carrying into
// the next part.
struct PartCase {
  const char* name;
  TamselDateTimeKind kind;
  QDateTime start;
  std::vector<Qt::Key> keys;
  QDateTimeEdit::Section part;
  QDateTime expected;
};

void PrintTo(const PartCase& c, std::ostream* out) { *out << c.name; }

class DateTimePartsTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(DateTimePartsTest, ArrowsMoveBetweenAndStepTheParts) {
  const PartCase& c = GetParam();
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  auto* field = new TamselDateTimeField(c.kind);
  column->addWidget(field);
  field->setDateTime(c.start);
  testing::settle(form, QSize(300, 100));
  QApplication::setActiveWindow(&form);
  field->setFocus(Qt::TabFocusReason);
  field->setCurrentSectionIndex(0);
  for (Qt::Key key : c.keys) QTest::keyClick(field, key);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->currentSection(), c.part);
  EXPECT_EQ(field->dateTime(), c.expected) << field->dateTime().toString(Qt::ISODate).toStdString();
}

const QDateTime kDecember(QDate(2024, 12, 5), QTime(0, 0));
const QDateTime kEvening(QDate(2000, 1, 1), QTime(23, 59));

INSTANTIATE_TEST_SUITE_P(Kit, DateTimePartsTest,
                         ::testing::Values(PartCase{"upOnDecember",
                                                    TamselDateTimeKind::date,
                                                    kDecember,
                                                    {Qt::Key_Up},
                                                    QDateTimeEdit::MonthSection,
                                                    QDateTime(QDate(2025, 1, 5), QTime(0, 0))},
                                           PartCase{"rightToTheDay",
                                                    TamselDateTimeKind::date,
                                                    kDecember,
                                                    {Qt::Key_Right, Qt::Key_Down},
                                                    QDateTimeEdit::DaySection,
                                                    QDateTime(QDate(2024, 12, 4), QTime(0, 0))},
                                           PartCase{"rightTwiceToTheYear",
                                                    TamselDateTimeKind::date,
                                                    kDecember,
                                                    {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up},
                                                    QDateTimeEdit::YearSection,
                                                    QDateTime(QDate(2025, 12, 5), QTime(0, 0))},
                                           PartCase{"leftStopsAtTheMonth",
                                                    TamselDateTimeKind::date,
                                                    kDecember,
                                                    {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left},
                                                    QDateTimeEdit::MonthSection,
                                                    kDecember},
                                           PartCase{"minutePastMidnight",
                                                    TamselDateTimeKind::time,
                                                    kEvening,
                                                    {Qt::Key_Right, Qt::Key_Up},
                                                    QDateTimeEdit::MinuteSection,
                                                    QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
                                           PartCase{"amPm",
                                                    TamselDateTimeKind::time,
                                                    kEvening,
                                                    {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down},
                                                    QDateTimeEdit::AmPmSection,
                                                    QDateTime(QDate(2000, 1, 1), QTime(11, 59))}),
                         [](const ::testing::TestParamInfo<PartCase>& info) { return std::string(info.param.name); });

// What is typed into a field entered with Tab is what it holds once Tab leaves it: every part
// typed is kept, with or without the separators the field shows.
struct TypedCase {
  const char* name;
  TamselDateTimeKind kind;
  const char* typed;
  QDateTime expected;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class DateTimeTypingTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DateTimeTypingTest, KeepsEveryTypedPart) {
  const TypedCase& c = GetParam();
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  auto* before = new QPushButton(QStringLiteral("Before"));
  auto* field = new TamselDateTimeField(c.kind);
  auto* after = new QPushButton(QStringLiteral("After"));
  for (QWidget* widget : std::vector<QWidget*>{before, field, after}) column->addWidget(widget);
  // A morning in a year that is not a leap year, so neither AM nor the year is a lucky default.
  field->setDateTime(QDateTime(QDate(2026, 7, 20), QTime(9, 0)));
  testing::settle(form, QSize(300, 200));
  QApplication::setActiveWindow(&form);
  before->setFocus(Qt::TabFocusReason);
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), field);

  QTest::keyClicks(field, QString::fromUtf8(c.typed));
  QTest::keyClick(field, Qt::Key_Tab);

  EXPECT_EQ(QApplication::focusWidget(), after);
  EXPECT_EQ(field->dateTime(), c.expected) << field->text().toStdString();
}

QDateTime at(int hour, int minute) { return QDateTime(QDate(2026, 7, 20), QTime(hour, minute)); }
QDateTime on(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(9, 0)); }

INSTANTIATE_TEST_SUITE_P(
    Kit, DateTimeTypingTest,
    ::testing::Values(TypedCase{"pmWithSpace", TamselDateTimeKind::time, "5:30 PM", at(17, 30)},
                      TypedCase{"pmLowerCase", TamselDateTimeKind::time, "5:30pm", at(17, 30)},
                      TypedCase{"pmLowerCaseWithSpace", TamselDateTimeKind::time, "5:30 pm", at(17, 30)},
                      TypedCase{"twentyFourHour", TamselDateTimeKind::time, "17:30", at(17, 30)},
                      TypedCase{"midnight", TamselDateTimeKind::time, "12:00 AM", at(0, 0)},
                      TypedCase{"noon", TamselDateTimeKind::time, "12:00 PM", at(12, 0)},
                      TypedCase{"digitsOnly", TamselDateTimeKind::time, "0530pm", at(17, 30)},
                      TypedCase{"zeroHour", TamselDateTimeKind::time, "00:15", at(0, 15)},
                      TypedCase{"lastMinute", TamselDateTimeKind::time, "11:59 PM", at(23, 59)},
                      TypedCase{"dateWithSeparators", TamselDateTimeKind::date, "Mar 5, 2024", on(2024, 3, 5)},
                      TypedCase{"dateWithSpacesOnly", TamselDateTimeKind::date, "Dec 31 1999", on(1999, 12, 31)},
                      TypedCase{"leapDayBeforeItsYear", TamselDateTimeKind::date, "Feb 29, 2024", on(2024, 2, 29)},
                      TypedCase{"earlyYear", TamselDateTimeKind::date, "jul 4, 0776", on(776, 7, 4)}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
