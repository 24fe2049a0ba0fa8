#pragma once

#include <QPointer>
#include <QWidget>

namespace pelmora {

class TamselScroll;

// A page's root: the screens' grey background filled by a scrolling column (padding 24, spacing
// 16), which is handed back through `scroll`.
QWidget* makeScrollPage(const QString& name, QPointer<TamselScroll>& scroll);

}  // namespace pelmora
