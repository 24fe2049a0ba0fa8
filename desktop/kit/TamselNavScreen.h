#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

class TamselNavBar;

// A modal page: the navigation bar across the top and the content filling the rest. It is laid
// over what it hides, so the keyboard stays on it: Tab and Shift+Tab go round its own controls in
// reading order, Escape presses the back button, and Return that no control inside used (a text
// field's, say) presses the bold trailing text button, the page's main action.
class TamselNavScreen final : public QWidget {
  Q_OBJECT

 public:
  TamselNavScreen(const QString& title, const std::optional<QString>& backTitle, std::function<void()> onBack,
                  QWidget* trailing, QWidget* content, QWidget* parent = nullptr);

  TamselNavBar* bar() const { return bar_; }
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  TamselNavBar* bar_;
  QWidget* content_;
};

}  // namespace pelmora
