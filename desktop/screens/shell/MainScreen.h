#pragma once

#include <QPointer>
#include <QWidget>

namespace pelmora {

// The signed-in shell: a 172 px sidebar along the leading edge for the side menu, the content area
// over the rest for the open tab, and a slot over everything for the crash alert.
//
// Tab goes round the screen in reading order (the side menu, then the tab's bar and content), or
// round the alert while one is shown. When the control that had the keyboard goes away (a tab
// switch replaces the content), and when the screen appears with the keyboard nowhere, the screen
// holds the keyboard itself, so the next Tab starts at the first side-menu entry.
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

  // No view empties the slot.
  void showSidebar(QWidget* view);
  void showContent(QWidget* view);
  void clearContent();
  void showOverlay(QWidget* view);
  void hideOverlay();

 protected:
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QWidget* sidebar_;
  QWidget* content_;
  QPointer<QWidget> sidebarChild_;
  QPointer<QWidget> contentChild_;
  QPointer<QWidget> overlay_;
};

}  // namespace pelmora
