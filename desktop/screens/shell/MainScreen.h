#pragma once

#include "desktop/kit/TamselBanner.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>

namespace pelmora {

// The signed-in shell: a 172 px sidebar along the leading edge for the side menu, the content area
// over the rest for the open tab, and a slot over everything for the crash alert.
//
// Tab goes round the screen in reading order (the side menu, then the tab's bar and content), or
// round the alert while one is shown. When the control that had the keyboard goes away (a tab
// switch replaces the content), and when the screen appears with the keyboard nowhere, the keyboard
// goes to the side menu's selected tab (or the alert's first control): never to the screen itself,
// which a screen reader could only call an unnamed panel.
//
// A shell built anew because the household changed under the last one says so in a line over the
// content, on every tab, until "Dismiss" takes it away. The root speaks it as the shell first shows;
// the line says nothing itself.
class MainScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSidebarWidth = 172;

  explicit MainScreen(QWidget* parent = nullptr);

  QWidget* sidebar() const { return sidebar_; }
  QWidget* content() const { return content_; }
  QWidget* sidebarChild() const { return sidebarChild_.data(); }
  QWidget* contentChild() const { return contentChild_.data(); }
  QWidget* overlay() const { return overlay_.data(); }
  // The household line while it shows; null before it came and once dismissed.
  TamselBanner* notice() const { return notice_.data(); }

  // No view empties the slot.
  void showSidebar(QWidget* view);
  void showContent(QWidget* view);
  void clearContent();
  void showOverlay(QWidget* view);
  void hideOverlay();
  void showNotice(const QString& text);
  // The window's shortcuts for the tabs come here: the tab at `position` in the menu.
  void setOnChooseTab(std::function<void(std::size_t position)> onChooseTab) { onChooseTab_ = std::move(onChooseTab); }
  void chooseTab(std::size_t position) const;
  // Gives the keyboard to the side menu's selected tab, or to the alert's first control while one
  // is shown.
  void focusEntry();

 protected:
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void dismissNotice();

  QWidget* sidebar_;
  QWidget* column_;
  QWidget* content_;
  QPointer<TamselBanner> notice_;
  QPointer<QWidget> sidebarChild_;
  QPointer<QWidget> contentChild_;
  QPointer<QWidget> overlay_;
  std::function<void(std::size_t)> onChooseTab_;
};

}  // namespace pelmora
