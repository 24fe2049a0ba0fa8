#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

// A screen's heading with an optional action button at its trailing end.
class ScreenHeader final : public QWidget {
  Q_OBJECT

 public:
  ScreenHeader(const QString& title, const std::optional<QString>& actionTitle, std::function<void()> action,
               QWidget* parent = nullptr);
};

}  // namespace pelmora
