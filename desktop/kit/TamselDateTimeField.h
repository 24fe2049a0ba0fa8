#pragma once

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPointer>

namespace pelmora {

enum class TamselDateTimeKind { date, time };

// The kit's date or time input, in the look of its text field: a white rounded box 42 px high with
// a grey border, the kit's type, and the focus ring while the keyboard has it. The field is one Tab
// stop: Tab leaves it, Left and Right move between its parts (month, day, year; hour, minute, AM/PM),
// Up and Down step the part that holds the cursor, carrying into the next part as a calendar or a
// clock does (Up on December is January of the next year), and typing edits it. The date field carries a calendar
// button at its trailing end (Alt+Down and F4 press it too) that opens a month calendar under the
// field; choosing a day there sets the date. Every date from 0001-01-01 to 9999-12-31 can be shown
// and chosen: nothing the service stores is put back to a nearer date.
//
// Typing keeps every part typed, as typed, and never leaves the field: a separator (",", " ", ":",
// "/" or any other) finishes the part being typed and the cursor goes on to the next part; one typed
// after a part that moved on by itself ("5:30 PM", "Mar 5, 2024") does not skip the next part, and
// one typed in the last part stays there. A click puts the cursor in the part clicked, selected,
// so what is typed replaces that part; a whole value typed after a click on a later part ("Dec 31,
// 2026" after a click on the year) is read from the first part, as is one typed over Ctrl+A; one
// typed over a selection dragged from a later part begins in the part the selection starts in. An
// hour typed on the 24-hour clock ("17:30", "20:15", "00:15") is taken as such, a month may be typed by
// number ("12/31/2026"), and a day typed before its year ("Feb 29, 2024") is kept once the year
// allows it.
class TamselDateTimeField : public QDateTimeEdit {
  Q_OBJECT

 public:
  explicit TamselDateTimeField(TamselDateTimeKind kind, QWidget* parent = nullptr);

  // The open month calendar, if any.
  QCalendarWidget* calendar() const { return calendar_.data(); }
  void openCalendar();
  // Where the calendar button sits; empty for a time field.
  QRect calendarButtonRect() const;

  static constexpr int kHeight = 42;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void placeEditor();
  int trailingRoom() const;
  // Typing: true when the key was taken here.
  bool typeCharacter(QKeyEvent* event);
  void beginRun();
  void type(QChar character);
  void finishPart();
  bool placeFor(QChar character);
  void typeAgainFromFirstPart();
  bool typeHour(QChar digit);
  bool typeMonth(QChar digit);
  void keepTypedDay();
  void forgetTyping();
  void goToPart(int index);
  int partAt(int position) const;
  void selectPartAtCursor();

  TamselDateTimeKind kind_;
  QPointer<QCalendarWidget> calendar_;
  // The cursor came to this part by itself (the part before was whole) or by a separator, and
  // nothing has been typed here since: a separator typed now belongs to the part left behind.
  bool movedOn_ = false;
  // The digits typed into the hour, the day and the month since the cursor entered that part.
  QString hourDigits_;
  QString dayDigits_;
  QString monthDigits_;
  // How many digits of the year have been typed since the cursor entered it.
  int yearDigits_ = 0;
  // What has been typed since the keyboard came into the field or a part was chosen (a click, an
  // arrow, Ctrl+A), the value before it, and whether it began at the first part.
  QString run_;
  QDateTime runStart_;
  bool runFromFirst_ = false;
  // The run is being typed again from the first part.
  bool replaying_ = false;
};

}  // namespace pelmora
