#include "desktop/kit/TamselNavScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselNavBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pelmora {

TamselNavScreen::TamselNavScreen(const QString& title, const std::optional<QString>& backTitle,
                                 std::function<void()> onBack, QWidget* trailing, QWidget* content, QWidget* parent)
    : QWidget(parent), bar_(new TamselNavBar(title, backTitle, std::move(onBack), trailing)), content_(content) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bar_);
  if (content_ != nullptr) {
    column->addWidget(content_, 1);
  } else {
    column->addStretch(1);
  }
  // Content that scrolls or overflows upwards passes under the bar, never over it.
  bar_->raise();
}

void TamselNavScreen::keyPressEvent(QKeyEvent* event) {
  NavControl* target = nullptr;
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    target = bar_->backButton();
  } else if (TamselFocus::isReturn(event)) {
    // Only the bold text button is the page's main action; an icon or a plain text button is not.
    auto* main = qobject_cast<NavBarTextButton*>(bar_->trailingView());
    target = main != nullptr && main->isBold() ? main : nullptr;
  }
  if (target == nullptr) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // A held key's repeats are not presses: one Return saves once.
  if (!event->isAutoRepeat() && target->isEnabled()) {
    target->accessiblePress();
  }
}

bool TamselNavScreen::focusNextPrevChild(bool next) {
  return TamselFocus::moveInReadingOrder(this, next) || QWidget::focusNextPrevChild(next);
}

void TamselNavScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Tamsel::panel());
}

}  // namespace pelmora
