#pragma once

#include <QString>
#include <QWidget>

namespace pelmora {

class TamselLabel;

// The small heading above a list: the kit's upper-case caption with 6 px of room above it.
class SectionLabel final : public QWidget {
  Q_OBJECT

 public:
  explicit SectionLabel(const QString& text, QWidget* parent = nullptr);

  TamselLabel* caption() const { return caption_; }

 private:
  TamselLabel* caption_;
};

}  // namespace pelmora
