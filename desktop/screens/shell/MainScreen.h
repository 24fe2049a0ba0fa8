#pragma once

#include <QPointer>
#include <QWidget>

namespace pelmora {

// The signed-in shell: a 172 px sidebar along the leading edge for the side menu, the content area
// over the rest for the open tab, and a slot over everything for the crash alert.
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

 private:
  QWidget* sidebar_;
  QWidget* content_;
  QPointer<QWidget> sidebarChild_;
  QPointer<QWidget> contentChild_;
  QPointer<QWidget> overlay_;
};

}  // namespace pelmora
