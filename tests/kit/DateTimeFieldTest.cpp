#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselFont.h"
#include "tests/kit/KitTestSupport.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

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

TEST(TamselDateTimeFieldTest, UpAndDownStepThePartUnderTheCursor) {
  TamselDateTimeField field(TamselDateTimeKind::date);
  field.setDate(QDate(2024, 3, 5));
  testing::settle(field, field.sizeHint());
  field.setFocus();
  field.setCurrentSection(QDateTimeEdit::DaySection);
  sendKey(&field, Qt::Key_Up);
  sendKey(&field, Qt::Key_Up);
  EXPECT_EQ(field.date(), QDate(2024, 3, 7));
  sendKey(&field, Qt::Key_Down);
  EXPECT_EQ(field.date(), QDate(2024, 3, 6));
}

}  // namespace
}  // namespace pelmora
