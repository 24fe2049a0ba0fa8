/*
 * Builds a screen heading as one horizontal row with no margins: a bold 20-point title that takes
 * all the spare width, then a small secondary button only when an action title is given.
 */
#include "desktop/screens/shared/ScreenHeader.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QHBoxLayout>

namespace pelmora {

ScreenHeader::ScreenHeader(const QString& title, const std::optional<QString>& actionTitle,
                           std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  // Stretch 1 on the title pushes the button to the trailing end.
  row->addWidget(new TamselLabel(title, TamselFont::system(20, QFont::Bold), Tamsel::ink()), 1);
  // Without an action title, the action is dropped unused.
  if (actionTitle) {
    row->addWidget(
        new TamselButton(*actionTitle, TamselButtonVariant::secondary, TamselSize::small, false, std::move(action)));
  }
}

}  // namespace pelmora
