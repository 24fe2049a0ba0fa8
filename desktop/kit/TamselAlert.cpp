#include "desktop/kit/TamselAlert.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {

namespace {

constexpr int kPadding = 20;
constexpr int kSymbolSize = 32;
constexpr int kTextWidth = TamselAlert::kWidth - 3 * kPadding - kSymbolSize;

SymbolStyle symbolStyle(TamselAlertStyle style) {
  switch (style) {
    case TamselAlertStyle::warning:
      return {kSymbolSize, QFont::Normal, Tamsel::warning()};
    case TamselAlertStyle::critical:
      return {kSymbolSize, QFont::Normal, Tamsel::danger()};
    case TamselAlertStyle::informational:
      break;
  }
  return {kSymbolSize, QFont::Normal, Tamsel::link()};
}

QString symbolName(TamselAlertStyle style) {
  switch (style) {
    case TamselAlertStyle::warning:
      return QStringLiteral("exclamationmark.triangle.fill");
    case TamselAlertStyle::critical:
      return QStringLiteral("xmark.octagon.fill");
    case TamselAlertStyle::informational:
      break;
  }
  return QStringLiteral("info.circle.fill");
}

}  // namespace

TamselAlert::TamselAlert(TamselAlertStyle style, const QString& message, const QString& detail, QWidget* parent)
    : QDialog(parent),
      style_(style),
      message_(new TamselLabel(message, TamselFont::system(15, QFont::DemiBold), Tamsel::ink(), Qt::AlignLeft, true,
                               kTextWidth)),
      buttonRow_(new QHBoxLayout),
      buttonBar_(new QWidget(this)) {
  setWindowModality(Qt::WindowModal);
  setModal(true);
  message_->setObjectName(QStringLiteral("alert.message"));

  auto* text = new QVBoxLayout;
  text->setContentsMargins(0, 0, 0, 0);
  text->setSpacing(6);
  text->addWidget(message_);
  if (!detail.isEmpty()) {
    detail_ = new TamselLabel(detail, TamselFont::system(13), Tamsel::inkSoft(), Qt::AlignLeft, true, kTextWidth);
    detail_->setObjectName(QStringLiteral("alert.detail"));
    text->addWidget(detail_);
  }
  auto* body = new QHBoxLayout;
  body->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  body->setSpacing(kPadding);
  body->addWidget(new SymbolView(symbolName(style), symbolStyle(style)), 0, Qt::AlignTop);
  body->addLayout(text, 1);

  buttonRow_->setContentsMargins(kPadding, 12, kPadding, 12);
  buttonRow_->setSpacing(8);
  buttonRow_->addStretch(1);
  buttonBar_->setLayout(buttonRow_);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(body);
  column->addWidget(buttonBar_);
  fitHeight();
  followFocus_ = connect(qApp, &QApplication::focusChanged, this, [this] { markReturnAnswer(); });
}

// Focus moves while the buttons are torn down; by then the alert has no mark to put anywhere.
TamselAlert::~TamselAlert() { disconnect(followFocus_); }

TamselButton* TamselAlert::addButton(const QString& title, TamselButtonVariant variant) {
  auto* button = new TamselButton(title, variant, TamselSize::regular, false);
  QPointer<TamselAlert> self(this);
  button->setOnClick([self, button] {
    if (self != nullptr) self->answer(button);
  });
  // Each later button goes left of the ones before, just after the stretch.
  buttonRow_->insertWidget(1, button);
  buttons_.push_back(button);
  if (default_ == nullptr) setDefaultButton(button);
  // Tab walks the row as it reads, left to right.
  for (std::size_t i = buttons_.size(); i-- > 1;) {
    QWidget::setTabOrder(buttons_[i], buttons_[i - 1]);
  }
  fitHeight();
  return button;
}

void TamselAlert::setDefaultButton(TamselButton* button) {
  default_ = button;
  markReturnAnswer();
}

void TamselAlert::markReturnAnswer() {
  QWidget* focus = QApplication::focusWidget();
  const auto focused = std::find(buttons_.begin(), buttons_.end(), focus);
  TamselButton* answer = focused != buttons_.end() ? *focused : default_;
  for (TamselButton* candidate : buttons_) {
    candidate->setMarkedDefault(candidate == answer);
  }
}

TamselButton* TamselAlert::button(const QString& title) const {
  for (TamselButton* candidate : buttons_) {
    if (candidate->title() == title) return candidate;
  }
  return nullptr;
}

QString TamselAlert::text() const { return message_->text(); }

QString TamselAlert::informativeText() const { return detail_ != nullptr ? detail_->text() : QString(); }

void TamselAlert::answer(TamselButton* button) {
  if (!isVisible()) return;
  clicked_ = button;
  done(button == cancel_ ? QDialog::Rejected : QDialog::Accepted);
}

void TamselAlert::reject() {
  if (!isVisible()) return;
  clicked_ = cancel_;
  QDialog::reject();
}

void TamselAlert::keyPressEvent(QKeyEvent* event) {
  // A focused button has taken Return already; one that reaches the alert answers the default.
  if (TamselFocus::isReturn(event) && default_ != nullptr) {
    answer(default_);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TamselAlert::showEvent(QShowEvent* event) {
  clicked_ = nullptr;
  fitHeight();
  QDialog::showEvent(event);
  // A question asked while the user is on the keyboard (a Delete pressed by Space) shows where the
  // keyboard is; one asked after a click shows no ring until the next key.
  QWidget* asker = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (asker != nullptr && asker != this && TamselFocus::ringsShowIn(*asker)) {
    TamselFocus::showRingsIn(this);
  }
  if (TamselButton* first = keyboardStart()) first->setFocus(Qt::OtherFocusReason);
  markReturnAnswer();
}

TamselButton* TamselAlert::keyboardStart() const {
  // The Return that asked a question that deletes must not also answer it: a double Return
  // cancels. The mouse still finds the default where it was.
  const bool destroys = default_ != nullptr && default_->variant() == TamselButtonVariant::destructive;
  return destroys && cancel_ != nullptr ? cancel_ : default_;
}

void TamselAlert::fitHeight() {
  QLayout* column = layout();
  if (column == nullptr) return;
  column->activate();
  const int height = column->hasHeightForWidth() ? column->heightForWidth(kWidth) : column->sizeHint().height();
  setFixedSize(kWidth, std::max(height, column->minimumSize().height()));
}

void TamselAlert::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Tamsel::panel());
  const QRect bar = buttonBar_->geometry();
  painter.fillRect(QRect(0, bar.top(), width(), height() - bar.top()), Tamsel::alt());
  painter.fillRect(QRect(0, bar.top(), width(), 1), Tamsel::line());
}

}  // namespace pelmora
