#include "desktop/kit/TamselDateTimeField.h"

#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace pelmora {

namespace {

constexpr int kInset = 12;
constexpr int kButtonWidth = 36;
constexpr qreal kSymbolSize = 18;
constexpr int kTextSize = 16;

// The widest text each kind shows, for the size it asks for.
QString widestText(TamselDateTimeKind kind) {
  return kind == TamselDateTimeKind::date ? QStringLiteral("Sep 30, 0000") : QStringLiteral("12:00 PM");
}

// Letters name a month or AM/PM; every other part is a number.
bool takesLetters(QDateTimeEdit::Section part) {
  return part == QDateTimeEdit::MonthSection || part == QDateTimeEdit::AmPmSection;
}

bool takesDigits(QDateTimeEdit::Section part) { return part != QDateTimeEdit::AmPmSection; }

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

bool opensCalendar(const QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
         (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// Every date the service stores can be shown and chosen.
const QDate& firstDate() {
  static const QDate first(1, 1, 1);
  return first;
}

const QDate& lastDate() {
  static const QDate last(9999, 12, 31);
  return last;
}

// What a screen reader finds in the field: a spin button whose text is what the field shows and
// whose value is the moment it holds, as a number. A reader speaks a step when that number changes;
// the stock spin box reports a date or time as no number at all, the same after every step, so a
// reader fell silent after the first one.
class DateTimeAccessible final : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public QAccessibleTextInterface {
 public:
  explicit DateTimeAccessible(QDateTimeEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? shown() : QAccessibleWidget::text(kind);
  }

  // The value: seconds from the first moment the field can hold, exact as a double.
  QVariant currentValue() const override { return secondsOf(field()->dateTime()); }
  void setCurrentValue(const QVariant& /*value*/) override {}
  QVariant maximumValue() const override { return secondsOf(field()->maximumDateTime()); }
  QVariant minimumValue() const override { return 0.0; }
  QVariant minimumStepSize() const override { return 1.0; }

  // The text, read only: what the field shows.
  void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override {
    const auto* edit = field()->findChild<QLineEdit*>();
    return edit != nullptr ? edit->cursorPosition() : 0;
  }
  void setCursorPosition(int /*position*/) override {}
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QDateTimeEdit* field() const { return static_cast<QDateTimeEdit*>(widget()); }
  QString shown() const { return field()->text(); }
  static double secondsOf(const QDateTime& moment) {
    return static_cast<double>(QDateTime(firstDate(), QTime(0, 0)).secsTo(moment));
  }
};

QAccessibleInterface* dateTimeFactory(const QString& /*className*/, QObject* object) {
  auto* field = qobject_cast<TamselDateTimeField*>(object);
  return field != nullptr ? new DateTimeAccessible(field) : nullptr;
}

}  // namespace

TamselDateTimeField::TamselDateTimeField(TamselDateTimeKind kind, QWidget* parent)
    : QDateTimeEdit(parent), kind_(kind) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&dateTimeFactory); });
  // The stock edit starts far later than year 1 and would clamp an older date without a word.
  setDateTimeRange(QDateTime(firstDate(), QTime(0, 0)), QDateTime(lastDate(), QTime(23, 59, 59, 999)));
  setDisplayFormat(kind == TamselDateTimeKind::date ? QStringLiteral("MMM d, yyyy") : QStringLiteral("h:mm AP"));
  setFrame(false);
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setFont(TamselFont::system(kTextSize).font);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  QLineEdit* edit = lineEdit();
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, TamselShade::clear());
  palette.setColor(QPalette::Window, TamselShade::clear());
  palette.setColor(QPalette::Text, Tamsel::ink());
  edit->setPalette(palette);
  edit->setAutoFillBackground(false);
  edit->setTextMargins(0, 0, 0, 0);
  edit->installEventFilter(this);
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TamselDateTimeField::trailingRoom() const { return kind_ == TamselDateTimeKind::date ? kButtonWidth : kInset; }

QRect TamselDateTimeField::calendarButtonRect() const {
  if (kind_ != TamselDateTimeKind::date) return {};
  return {width() - kButtonWidth, 0, kButtonWidth, height()};
}

QSize TamselDateTimeField::sizeHint() const {
  const qreal text = TamselLabel::textWidth(widestText(kind_), TamselFont::system(kTextSize));
  return {kInset + int(std::ceil(text)) + 6 + trailingRoom(), kHeight};
}

QSize TamselDateTimeField::minimumSizeHint() const { return sizeHint(); }

void TamselDateTimeField::placeEditor() {
  lineEdit()->setGeometry(QRect(kInset, 0, std::max(0, width() - kInset - trailingRoom()), height()));
}

void TamselDateTimeField::resizeEvent(QResizeEvent* event) {
  QDateTimeEdit::resizeEvent(event);
  placeEditor();
}

void TamselDateTimeField::showEvent(QShowEvent* event) {
  QDateTimeEdit::showEvent(event);
  placeEditor();
}

// The stock edit lays its text out again when its style or font changes; the box keeps its own.
void TamselDateTimeField::changeEvent(QEvent* event) {
  QDateTimeEdit::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) placeEditor();
}

void TamselDateTimeField::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), 5, Tamsel::panel(), Tamsel::inputLine());
  if (kind_ == TamselDateTimeKind::date) {
    const QRect button = calendarButtonRect();
    const QColor tint = isEnabled() ? Tamsel::link() : Tamsel::muted();
    const QPixmap symbol = SymbolImages::pixmap(QStringLiteral("calendar"),
                                                SymbolStyle{kSymbolSize, QFont::Normal, tint}, devicePixelRatioF());
    const QSizeF size = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF(button.center().x() + 1 - size.width() / 2, button.center().y() + 1 - size.height() / 2),
                       symbol);
  }
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()).adjusted(1, 1, -1, -1), 4);
}

void TamselDateTimeField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && calendarButtonRect().contains(event->position().toPoint())) {
    event->accept();
    openCalendar();
    return;
  }
  QDateTimeEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // A click beside the text (in the box's margin) goes to the part nearest to it.
  QLineEdit* edit = lineEdit();
  edit->setCursorPosition(edit->cursorPositionAt(edit->mapFrom(this, event->position().toPoint())));
  selectPartAtCursor();
}

bool TamselDateTimeField::eventFilter(QObject* watched, QEvent* event) {
  // A click in the text puts the keyboard in the part clicked, that part selected, so what is typed
  // next replaces it rather than going in between its digits. A drag keeps the text it selected.
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
    selectPartAtCursor();
  }
  return QDateTimeEdit::eventFilter(watched, event);
}

void TamselDateTimeField::selectPartAtCursor() {
  forgetTyping();
  setSelectedSection(currentSection());
}

void TamselDateTimeField::keyPressEvent(QKeyEvent* event) {
  if (kind_ == TamselDateTimeKind::date && opensCalendar(event)) {
    event->accept();
    openCalendar();
    return;
  }
  const bool across = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  if (across && TamselFocus::arrowStep(event) != 0) {
    // A part at a time, not a character: the parts are what Up and Down step.
    event->accept();
    goToPart(std::clamp(currentSectionIndex() + TamselFocus::arrowStep(event), 0, sectionCount() - 1));
    forgetTyping();
    return;
  }
  if (typeCharacter(event)) return;
  // Shift going down for a capital or a colon is part of the typing, not a move away from it.
  if (!isModifierKey(event->key())) forgetTyping();
  QDateTimeEdit::keyPressEvent(event);
}

void TamselDateTimeField::forgetTyping() {
  movedOn_ = false;
  hourDigits_.clear();
  dayDigits_.clear();
  monthDigits_.clear();
  yearDigits_ = 0;
  run_.clear();
}

void TamselDateTimeField::goToPart(int index) {
  hourDigits_.clear();
  monthDigits_.clear();
  setCurrentSectionIndex(index);
  setSelectedSection(sectionAt(index));
}

// The part at a position of the text: each part shows as one run of letters or digits, in order,
// and a position between two parts belongs to the later one.
int TamselDateTimeField::partAt(int position) const {
  const QString shown = lineEdit()->text();
  int part = 0;
  for (int at = 0; at < std::min(position, static_cast<int>(shown.size())); ++at) {
    if (shown[at].isLetterOrNumber() && (at + 1 == shown.size() || !shown[at + 1].isLetterOrNumber())) ++part;
  }
  return std::clamp(part, 0, sectionCount() - 1);
}

bool TamselDateTimeField::typeCharacter(QKeyEvent* event) {
  const QString typed = event->text();
  const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (typed.size() != 1 || !typed.front().isPrint() || modifiers != Qt::NoModifier) return false;
  // A field that only shows its value takes no typing (the stock edit ignores the key).
  if (isReadOnly()) return false;
  event->accept();
  if (!replaying_) {
    if (run_.isEmpty()) beginRun();
    run_ += typed.front();
  }
  type(typed.front());
  return true;
}

void TamselDateTimeField::beginRun() {
  // A selection over more than one part is replaced from the part it starts in: Ctrl+A from the
  // first part, a drag from wherever it began (not from the first part, which the drag left alone).
  QLineEdit* edit = lineEdit();
  const QString selected = edit->selectedText();
  if (std::any_of(selected.begin(), selected.end(), [](QChar c) { return !c.isLetterOrNumber(); })) {
    goToPart(partAt(edit->selectionStart()));
  }
  runStart_ = dateTime();
  runFromFirst_ = currentSectionIndex() == 0;
}

void TamselDateTimeField::type(QChar character) {
  if (!character.isLetterOrNumber()) {
    finishPart();
    return;
  }
  if (!placeFor(character)) return;
  if (character.isDigit() && currentSection() == MonthSection && typeMonth(character)) return;
  if (kind_ == TamselDateTimeKind::time && character.isDigit() && currentSection() == HourSection) {
    if (typeHour(character)) return;
  } else {
    hourDigits_.clear();
  }
  const Section before = currentSection();
  if (character.isDigit() && before == DaySection) {
    dayDigits_ = dayDigits_.size() < 2 ? dayDigits_ + character : QString(character);
  }
  yearDigits_ = before == YearSection && character.isDigit() ? yearDigits_ + 1 : 0;
  QKeyEvent key(QEvent::KeyPress, character.toUpper().unicode(), Qt::NoModifier, QString(character));
  QDateTimeEdit::keyPressEvent(&key);
  movedOn_ = currentSection() != before;
  if (movedOn_) hourDigits_.clear();
  // Not while a year is half typed: "20" is a leap year of its own, and setting the date then
  // would take the rest of the typed year away.
  if (currentSection() != YearSection || yearDigits_ >= 4) keepTypedDay();
}

// A separator ends the part being typed and the cursor goes on to the next part; the keyboard never
// leaves the field for it (the stock edit handed it to the next control when the part was the
// last, or when the separator was not the one it shows, and typed the rest there).
void TamselDateTimeField::finishPart() {
  hourDigits_.clear();
  // The part before was finished and the cursor already moved on: this separator was meant to do
  // that, not to skip the part the cursor is in now. So is the second character of ", ".
  if (movedOn_) return;
  movedOn_ = true;
  const int next = currentSectionIndex() + 1;
  if (next < sectionCount()) goToPart(next);
}

// Letters go to the month or AM/PM, digits to the numbers. A character the part under the cursor
// cannot take goes to the next part that can ("5:30pm"); when no later part can, the typing began
// in a later part than the value typed starts with (a click on the year, then "Dec 31, 2026"), and
// everything typed since is read again from the first part. False when the character is not typed.
bool TamselDateTimeField::placeFor(QChar character) {
  auto takes = [character](Section part) { return character.isDigit() ? takesDigits(part) : takesLetters(part); };
  const int here = currentSectionIndex();
  if (takes(sectionAt(here))) return true;
  for (int part = here + 1; part < sectionCount(); ++part) {
    if (takes(sectionAt(part))) {
      goToPart(part);
      return true;
    }
  }
  if (!replaying_ && !runFromFirst_) typeAgainFromFirstPart();
  return false;
}

void TamselDateTimeField::typeAgainFromFirstPart() {
  const QString run = run_;
  const QDateTime start = runStart_;
  setDateTime(start);
  forgetTyping();
  goToPart(0);
  run_ = run;
  runStart_ = start;
  runFromFirst_ = true;
  replaying_ = true;
  for (const QChar character : run) type(character);
  replaying_ = false;
}

// The hour part counts on the 12-hour clock; two digits that only the 24-hour clock reads (13 to
// 23, or 00) set the hour on that clock, and the cursor moves on to the minutes. A first 2 may
// still begin such an hour, so it stays in the hour part until a second digit or a separator,
// whatever the stock edit would make of it (left to it, a second digit that made no hour was
// dropped: "245" went in as 2:00); a second digit that makes no hour (2, then 4) is the minutes'
// first. A lone 0 or 1 the stock edit keeps itself: held here, a 0 changed the hour's width under
// the digit to come ("09:30 PM" over 10:00 lost its place among the parts). True when the digit was
// taken here.
bool TamselDateTimeField::typeHour(QChar digit) {
  hourDigits_ += digit;
  if (hourDigits_.size() < 2) {
    if (digit != u'2') return false;
    // A lone 2 counts on the clock shown until a second digit comes.
    setTime(QTime(time().hour() >= 12 ? 14 : 2, time().minute()));
    setCurrentSection(HourSection);
    setSelectedSection(HourSection);
    movedOn_ = false;
    return true;
  }
  const bool afterTwo = hourDigits_.front() == u'2';
  const int hour = hourDigits_.toInt();
  hourDigits_.clear();
  if (afterTwo && hour > 23) {
    // The 2 is the hour as it stands; this digit begins the minutes.
    goToPart(currentSectionIndex() + 1);
    return false;
  }
  if (hour != 0 && (hour < 13 || hour > 23)) return false;
  setTime(QTime(hour, time().minute()));
  setCurrentSection(MinuteSection);
  setSelectedSection(MinuteSection);
  movedOn_ = true;
  return true;
}

// The month shows by name, and is typed by name or by number ("12/31/2026"): a lone 1 may still
// become 10 to 12; any other month is whole, and the cursor moves on to the day. A second digit
// that makes no month (13) is the day's first. True when the digit was taken here.
bool TamselDateTimeField::typeMonth(QChar digit) {
  monthDigits_ += digit;
  const int month = monthDigits_.toInt();
  if (month < 1 || month > 12) {
    if (monthDigits_.size() == 1) return true;  // a leading 0
    monthDigits_.clear();
    goToPart(currentSectionIndex() + 1);
    return false;
  }
  const QDate shown = date();
  const int part = currentSectionIndex();
  setDate(QDate(shown.year(), month, std::min(shown.day(), QDate(shown.year(), month, 1).daysInMonth())));
  if (monthDigits_.size() == 1 && month == 1) {
    setCurrentSectionIndex(part);
    setSelectedSection(MonthSection);
    movedOn_ = false;
    return true;
  }
  monthDigits_.clear();
  goToPart(part + 1);
  movedOn_ = true;
  return true;
}

// A day typed before its year may not exist in the year shown meanwhile (the 29th of February),
// and the edit then holds the month's last day; once the typed year has that day, it is the one.
void TamselDateTimeField::keepTypedDay() {
  if (kind_ != TamselDateTimeKind::date || dayDigits_.isEmpty()) return;
  const QDate shown = date();
  const QDate typed(shown.year(), shown.month(), dayDigits_.toInt());
  if (!typed.isValid() || typed == shown) return;
  const Section part = currentSection();
  setDate(typed);
  setCurrentSection(part);
}

bool TamselDateTimeField::focusNextPrevChild(bool next) {
  // The stock edit walks its parts with Tab; here Tab goes on to the next control.
  return QWidget::focusNextPrevChild(next);
}

QAbstractSpinBox::StepEnabled TamselDateTimeField::stepEnabled() const {
  if (isReadOnly() || !isEnabled()) {
    return StepNone;
  }
  // Every part steps from any value: a step past its end carries into the next part.
  return StepUpEnabled | StepDownEnabled;
}

void TamselDateTimeField::stepBy(int steps) {
  const Section part = currentSection();
  const QDateTime now = dateTime();
  // A time keeps its day: stepping past midnight goes round the clock.
  auto clock = [&now](int seconds) { return QDateTime(now.date(), now.time().addSecs(seconds)); };
  QDateTime next;
  switch (part) {
    case DaySection:
      next = now.addDays(steps);
      break;
    case MonthSection:
      next = now.addMonths(steps);
      break;
    case YearSection:
      next = now.addYears(steps);
      break;
    case HourSection:
      next = clock(steps * 3600);
      break;
    case MinuteSection:
      next = clock(steps * 60);
      break;
    case AmPmSection:
      next = clock(steps * 12 * 3600);
      break;
    default:
      QDateTimeEdit::stepBy(steps);
      return;
  }
  if (!next.isValid() || next < minimumDateTime() || next > maximumDateTime()) {
    return;
  }
  setDateTime(next);
  setCurrentSection(part);
  setSelectedSection(part);
}

void TamselDateTimeField::focusInEvent(QFocusEvent* event) {
  forgetTyping();
  TamselFocus::noteFocusIn(*this, event->reason());
  QDateTimeEdit::focusInEvent(event);
  update();
}

void TamselDateTimeField::focusOutEvent(QFocusEvent* event) {
  QDateTimeEdit::focusOutEvent(event);
  keepTypedDay();
  update();
}

void TamselDateTimeField::openCalendar() {
  if (kind_ != TamselDateTimeKind::date || !isEnabled() || isReadOnly() || calendar_ != nullptr) return;
  auto* month = new QCalendarWidget(this);
  month->setObjectName(QStringLiteral("calendar"));
  month->setWindowFlags(Qt::Popup);
  month->setAttribute(Qt::WA_DeleteOnClose);
  month->setFont(TamselFont::system(13).font);
  month->setDateRange(firstDate(), lastDate());
  month->setSelectedDate(date());
  month->setGridVisible(false);
  month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // Picking a day (a click, or Return on the chosen one) sets it, as if typed, and closes the month.
  connect(month, &QCalendarWidget::activated, this, [this, month](QDate day) {
    setDate(day);
    month->close();
  });
  connect(month, &QCalendarWidget::clicked, this, [this, month](QDate day) {
    setDate(day);
    month->close();
  });
  calendar_ = month;
  month->adjustSize();
  month->move(mapToGlobal(QPoint(0, height() + 4)));
  month->show();
  month->setFocus(Qt::PopupFocusReason);
}

}  // namespace pelmora
