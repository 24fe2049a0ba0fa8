/*
 * Places the caption at the bottom-left of a row under a 6 px top margin, and a trailing stretch
 * keeps the caption at its own width.
 */
#include "desktop/screens/shared/SectionLabel.h"

#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QHBoxLayout>

namespace pelmora {

SectionLabel::SectionLabel(const QString& text, QWidget* parent)
    : QWidget(parent), caption_(TamselLabel::caption(text)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 6, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_, 0, Qt::AlignLeft | Qt::AlignBottom);
  layout->addStretch(1);
}

}  // namespace pelmora
