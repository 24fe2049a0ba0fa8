#include "desktop/kit/TamselField.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFieldAccessible.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QValidator>

namespace pelmora {

namespace {

constexpr int kFieldHeight = 42;

// Takes every text, with its line breaks made spaces before the edit keeps it.
class OneLineValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    turnLineBreaksIntoSpaces(input, position);
    return Acceptable;
  }
};

// A line edit that draws only its text on the box its owner paints.
QLineEdit* makeBareLineEdit(const QString& placeholder, int pixelSize, QWidget* owner) {
  auto* edit = new QLineEdit(owner);
  edit->setValidator(new OneLineValidator(edit));
  makeFieldAccessible(edit);
  edit->setFrame(false);
  edit->setFont(TamselFont::system(pixelSize).font);
  edit->setPlaceholderText(placeholder);
  edit->setAccessibleName(placeholder);
  edit->setAttribute(Qt::WA_MacShowFocusRect, false);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, TamselShade::clear());
  palette.setColor(QPalette::Window, TamselShade::clear());
  palette.setColor(QPalette::Text, Tamsel::ink());
  palette.setColor(QPalette::PlaceholderText, Tamsel::muted());
  edit->setPalette(palette);
  edit->setAutoFillBackground(false);
  edit->setTextMargins(0, 0, 0, 0);
  // The box draws the focus, so it repaints when the edit gains or loses it.
  edit->installEventFilter(owner);
  return edit;
}

bool isFocusChange(QEvent* event) { return event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut; }

void noteMouseFocus(QLineEdit* edit, QEvent* event) {
  if (event->type() == QEvent::FocusIn) TamselFocus::noteFocusIn(*edit, static_cast<QFocusEvent*>(event)->reason());
}

bool byKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Qt tells a reader that a widget has the keyboard only once the widget has taken it, and a line
// edit that Tab brings the keyboard to selects its text as it takes it, moving its caret. Debian's
// reader then makes the field its object quietly on that move and drops the news of the focus as
// old: Tab into a field said nothing. So the edit takes the keyboard as though a program gave it
// (which moves nothing) and selects its text a moment later, once Qt has told of the focus. Left
// by Tab, it keeps its selection until the keyboard is elsewhere, or a reader still on it speaks
// the text unselected. True when the change was handed on so.
bool changeFocusQuietly(QLineEdit* edit, QEvent* event) {
  if (!byKeyboard(static_cast<QFocusEvent*>(event)->reason())) return false;
  QPointer<QLineEdit> live(edit);
  if (event->type() == QEvent::FocusIn) {
    QFocusEvent quiet(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &quiet);
    QMetaObject::invokeMethod(
        edit,
        [live] {
          if (live != nullptr && live->hasFocus() && !live->hasSelectedText()) live->selectAll();
        },
        Qt::QueuedConnection);
    return true;
  }
  QFocusEvent quiet(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(edit, &quiet);
  QMetaObject::invokeMethod(
      edit,
      [live] {
        if (live != nullptr && !live->hasFocus()) live->deselect();
      },
      Qt::QueuedConnection);
  return true;
}

}  // namespace

bool turnLineBreaksIntoSpaces(QString& text, int& cursor) {
  bool changed = false;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar c = text[at];
    if (c != u'\n' && c != u'\r' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator) continue;
    changed = true;
    if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
      text.remove(at + 1, 1);
      if (cursor > at + 1) --cursor;
    }
    text[at] = u' ';
  }
  return changed;
}

TamselField::TamselField(const QString& placeholder, bool error, bool password, QWidget* parent)
    : QWidget(parent), field_(makeBareLineEdit(placeholder, 16, this)), error_(error) {
  if (password) {
    field_->setEchoMode(QLineEdit::Password);
  }
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 12, 0);
  row->addWidget(field_, 1, Qt::AlignVCenter);
  setFixedHeight(kFieldHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusProxy(field_);
}

QSize TamselField::sizeHint() const { return QSize(240, kFieldHeight); }

QSize TamselField::minimumSizeHint() const { return QSize(48, kFieldHeight); }

void TamselField::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), 5, Tamsel::panel(), error_ ? Tamsel::badge() : Tamsel::inputLine());
  TamselFocus::paintRingIfFocused(painter, *field_, QRectF(rect()).adjusted(1, 1, -1, -1), 4);
}

bool TamselField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && isFocusChange(event)) {
    noteMouseFocus(field_, event);
    update();
    if (changeFocusQuietly(field_, event)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

TamselSearchField::TamselSearchField(const QString& placeholder, QWidget* parent)
    : QWidget(parent), field_(makeBareLineEdit(placeholder, 14, this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 0, 14, 0);
  row->addWidget(field_, 1, Qt::AlignVCenter);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusProxy(field_);
}

QSize TamselSearchField::sizeHint() const { return QSize(240, 30); }

void TamselSearchField::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), cornerRadius(), Tamsel::panel(), Tamsel::inputLine());
  TamselFocus::paintRingIfFocused(painter, *field_, QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius() - 1);
}

bool TamselSearchField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && isFocusChange(event)) {
    noteMouseFocus(field_, event);
    update();
    if (changeFocusQuietly(field_, event)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pelmora
