#pragma once

#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/shared/FocusReturn.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace pelmora {

class TamselLabel;

// The signed-out welcome page: title, tagline, "Get started" and "Log in". A form the landing unit
// opens lies over it as a page with a "Back" button. With the automatic sign-in configured, the
// screen opens the login form by itself once, on its first arrival in a shown window.
//
// The keyboard: the screen opens with its first button focused (when no control has the keyboard),
// a page takes it as it opens, and when the page goes it is back where the page was opened from.
class LandingScreen final : public QWidget {
  Q_OBJECT

 public:
  LandingScreen(std::function<void()> onGetStarted, std::function<void()> onLogIn, QWidget* parent = nullptr);

  TamselLabel* titleLabel() const { return title_; }
  TamselLabel* taglineLabel() const { return tagline_; }
  // Why the user is back here (a sign-in that ended by itself); hidden while empty, and spoken as
  // it appears.
  TamselLabel* noticeLabel() const { return notice_; }
  QWidget* welcome() const { return welcome_; }
  TamselNavScreen* childPage() const { return childView_.data(); }

  // No view: nothing happens.
  void pushChild(QWidget* view, const QString& title, std::function<void()> onBack);
  void popChild();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::function<void()> onGetStarted_;
  std::function<void()> onLogIn_;
  TamselLabel* title_;
  TamselLabel* tagline_;
  TamselLabel* notice_;
  QPointer<TamselNavScreen> childView_;
  FocusReturn::Mark opener_;
  QWidget* welcome_ = nullptr;
  bool didAutoNav_ = false;
};

}  // namespace pelmora
