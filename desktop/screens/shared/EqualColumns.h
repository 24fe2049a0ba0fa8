#pragma once

#include <QWidget>

#include <vector>

namespace pelmora {

// The given views side by side, equally wide whatever their natural widths, `spacing` apart, each
// as tall as the row. No views: an empty view.
class EqualColumns final : public QWidget {
  Q_OBJECT

 public:
  EqualColumns(const std::vector<QWidget*>& views, int spacing, QWidget* parent = nullptr);
};

}  // namespace pelmora
