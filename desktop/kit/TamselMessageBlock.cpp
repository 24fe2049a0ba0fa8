/*
 * Stacks a warning-coloured symbol, an announced centred line and an optional action in a margined
 * vertical layout. say and clear work as a pair: say clears first so that the label sees a text
 * change every time.
 */
#include "desktop/kit/TamselMessageBlock.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QVBoxLayout>

namespace pelmora {

namespace {
constexpr int kMargin = 28;
constexpr int kSpacing = 12;
constexpr qreal kLineWidth = 320;
}  // namespace

TamselMessageBlock::TamselMessageBlock(const QString& icon, QWidget* action, QWidget* parent)
    : QWidget(parent),
      symbol_(new SymbolView(icon, SymbolStyle{34, QFont::Normal, Tamsel::warning()})),
      line_(TamselLabel::announced(QString(), TamselFont::system(15, QFont::Medium), Tamsel::ink(), Qt::AlignHCenter,
                                   true, kLineWidth)),
      action_(action) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  stack->setSpacing(kSpacing);
  stack->addWidget(symbol_, 0, Qt::AlignHCenter);
  stack->addWidget(line_, 0, Qt::AlignHCenter);
  if (action_ != nullptr) {
    // Half a spacing more before the action, so it sits 18 pixels under the line rather than 12.
    stack->addSpacing(kSpacing / 2);
    stack->addWidget(action_, 0, Qt::AlignHCenter);
  }
}

void TamselMessageBlock::say(const QString& text) {
  // Emptied first: an announced label says nothing when given the text it shows.
  clear();
  line_->setText(text);
  // Shown again because clear hides it.
  line_->setVisible(true);
}

void TamselMessageBlock::clear() {
  // Hidden while empty, so the layout gives the blank line no room.
  line_->hide();
  line_->setText(QString());
}

}  // namespace pelmora
