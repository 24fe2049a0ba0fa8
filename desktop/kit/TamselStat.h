#pragma once

#include "desktop/kit/TamselReadable.h"

#include <QWidget>

#include <optional>

namespace pelmora {

class TamselLabel;

// A tile with a caption, a large value and, optionally, a change coloured good or bad.
class TamselStat : public QWidget, public TamselReadable {
  Q_OBJECT

 public:
  TamselStat(const QString& label, const QString& value, const std::optional<QString>& delta, bool deltaGood,
             QWidget* parent = nullptr);

  TamselLabel* captionView() const { return caption_; }
  TamselLabel* valueView() const { return value_; }
  TamselLabel* deltaView() const { return delta_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TamselLabel* caption_;
  TamselLabel* value_;
  TamselLabel* delta_ = nullptr;
};

}  // namespace pelmora
