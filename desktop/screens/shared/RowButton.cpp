#include "desktop/screens/shared/RowButton.h"

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselListRow.h"

#include <QEvent>

#include <memory>
#include <optional>
#include <utility>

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

// A standard row with its button, both shown anew for each entry the list binds it to.
class ButtonListRow final : public TamselListRow {
 public:
  explicit ButtonListRow(const QString& buttonTitle) : TamselListRow(QString()) {
    // The row is a stop of its own, before its button: a row without the button (your own) is
    // still reached, and the list's keys move from row to row.
    TamselFocus::makeTabStop(this);
    button_ = addRowButton(this, buttonTitle, [this] {
      if (action_) {
        // A copy: the action may show another entry in this row.
        const auto action = action_;
        action();
      }
    });
  }

  void bind(ButtonRow row) {
    setContent(row.title, row.subtitle);
    setObjectName(row.name);
    button_->setObjectName(row.buttonName);
    // Every row's button has the same title; a reader hears which row it acts on.
    button_->setAccessibleName(button_->title() + " " + row.title);
    // The row and its button are one entry: a button that goes while it has the keyboard (the
    // entry now shown here has none) hands it to its row, not to whatever Tab reaches next.
    if (!row.action && button_->hasFocus()) setFocus(Qt::OtherFocusReason);
    button_->setVisible(static_cast<bool>(row.action));
    action_ = std::move(row.action);
  }

 private:
  TamselButton* button_;
  std::function<void()> action_;
};

}  // namespace

TamselList::Source buttonRows(int count, const QString& buttonTitle, std::function<ButtonRow(int)> rowAt) {
  const int height = TamselListRow::heightFor(true);
  // The list asks for a row's entry right before it binds the row: the entry describes the row,
  // and the bind that follows takes that description instead of asking for it again.
  struct Described {
    std::function<ButtonRow(int)> rowAt;
    std::optional<std::pair<int, ButtonRow>> last;

    ButtonRow take(int index) {
      std::optional<std::pair<int, ButtonRow>> held;
      held.swap(last);
      return held && held->first == index ? std::move(held->second) : rowAt(index);
    }
  };
  auto described = std::make_shared<Described>(Described{std::move(rowAt), std::nullopt});
  TamselList::Source source = TamselList::rows<ButtonListRow>(
      count, [height](int) { return height; }, [buttonTitle] { return new ButtonListRow(buttonTitle); },
      [described](ButtonListRow& row, int index) { row.bind(described->take(index)); });
  // A row is its entry's by name: a row that shows the next entry once the first is deleted has
  // a button that was not pressed.
  source.entry = [described](int index) {
    described->last.emplace(index, described->rowAt(index));
    return described->last->second.name;
  };
  return source;
}

TamselButton* addRowButton(QWidget* row, const QString& title, std::function<void()> action) {
  auto* button =
      new TamselButton(title, TamselButtonVariant::destructive, TamselSize::small, false, std::move(action), row);
  new FollowRow(row, button);
  return button;
}

}  // namespace pelmora
