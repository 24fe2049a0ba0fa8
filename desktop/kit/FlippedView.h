#pragma once

#include <QWidget>

namespace pelmora {

// A plain container whose y grows downwards. Qt widgets already work that way; the type exists so
// containers that hold a column of content say so where they are made.
class FlippedView : public QWidget {
  Q_OBJECT

 public:
  explicit FlippedView(QWidget* parent = nullptr);
};

}  // namespace pelmora
