#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

class TamselNavBar;

// A modal page: the navigation bar across the top and the content filling the rest.
class TamselNavScreen final : public QWidget {
  Q_OBJECT

 public:
  TamselNavScreen(const QString& title, const std::optional<QString>& backTitle, std::function<void()> onBack,
                  QWidget* trailing, QWidget* content, QWidget* parent = nullptr);

  TamselNavBar* bar() const { return bar_; }
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TamselNavBar* bar_;
  QWidget* content_;
};

}  // namespace pelmora
