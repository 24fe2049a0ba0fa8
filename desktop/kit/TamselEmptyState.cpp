/*
 * Stacks a muted symbol, a bold title and a softer subtitle, centred one above another, with the
 * caller's action widget last when one is given.
 */
#include "desktop/kit/TamselEmptyState.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"

#include <QVBoxLayout>

namespace pelmora {

TamselEmptyState::TamselEmptyState(const QString& icon, const QString& title, const QString& subtitle, QWidget* action,
                                   QWidget* parent)
    : QWidget(parent),
      symbol_(new SymbolView(icon, SymbolStyle{34, QFont::Normal, Tamsel::muted()})),
      title_(new TamselLabel(title, TamselFont::system(17, QFont::DemiBold), Tamsel::ink(), Qt::AlignHCenter)),
      subtitle_(new TamselLabel(subtitle, TamselFont::system(14), Tamsel::inkSoft(), Qt::AlignHCenter, true, 280)),
      action_(action) {
  // Adding each view to this layout makes this widget its parent, so the action, too, is deleted
  // along with it.
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(28, 28, 28, 28);
  stack->setSpacing(10);
  stack->addWidget(symbol_, 0, Qt::AlignHCenter);
  stack->addWidget(title_, 0, Qt::AlignHCenter);
  stack->addWidget(subtitle_, 0, Qt::AlignHCenter);
  if (action_ != nullptr) {
    stack->addWidget(action_, 0, Qt::AlignHCenter);
  }
}

}  // namespace pelmora
