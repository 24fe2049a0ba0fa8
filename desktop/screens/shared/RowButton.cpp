#include "desktop/screens/shared/RowButton.h"

#include "desktop/kit/TamselButton.h"

#include <QEvent>

namespace pelmora {
namespace {

constexpr int kTrailingInset = 12;

class FollowRow final : public QObject {
 public:
  FollowRow(QWidget* row, QWidget* button) : QObject(button), row_(row), button_(button) {
    row->installEventFilter(this);
    place();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == row_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
    return false;
  }

 private:
  void place() {
    const QSize size = button_->sizeHint();
    button_->setGeometry(row_->width() - kTrailingInset - size.width(), (row_->height() - size.height()) / 2,
                         size.width(), size.height());
    button_->raise();
  }

  QWidget* row_;
  QWidget* button_;
};

}  // namespace

TamselButton* addRowButton(QWidget* row, const QString& title, std::function<void()> action) {
  auto* button =
      new TamselButton(title, TamselButtonVariant::destructive, TamselSize::small, false, std::move(action), row);
  new FollowRow(row, button);
  return button;
}

}  // namespace pelmora
