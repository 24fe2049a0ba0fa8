#include "desktop/kit/TamselNavScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselNavBar.h"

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

void TamselNavScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Tamsel::panel());
}

}  // namespace pelmora
