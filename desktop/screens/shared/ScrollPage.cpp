/*
 * Makes a page root on the alt background with a scrolling column pinned to all its edges, and
 * hands that column back through the caller's QPointer.
 */
#include "desktop/screens/shared/ScrollPage.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/screens/shared/FilledView.h"

namespace pelmora {

QWidget* makeScrollPage(const QString& name, QPointer<TamselScroll>& scroll) {
  auto* view = new FilledView(Tamsel::alt());
  view->setObjectName(name);
  auto* column = new TamselScroll(24, 16);
  column->setParent(view);
  pinEdges(column, view, 0);
  scroll = column;
  return view;
}

}  // namespace pelmora
