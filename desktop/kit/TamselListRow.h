#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselList.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

class TamselPress;

// The standard list row: a bold title, an optional grey subtitle under it and an optional
// right-hand value. A row with a tap action takes a click anywhere in it and shows the
// pointing-hand cursor; it is also a Tab stop that Space (pressed and released) or Return taps.
// A screen reader hears the title as the row's name and the rest it shows as its description.
// The texts are drawn with TamselLabel's helpers rather than held as label widgets: screens show
// hundreds of rows at once, and one widget per row keeps building and painting them cheap.
class TamselListRow : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselListRow(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
                const std::optional<QString>& value = std::nullopt, std::function<void()> onTap = {},
                QWidget* parent = nullptr);

  // Shows other texts and another tap action in this row, as a list does when it recycles it for
  // another entry (the list cancels the row's presses then: see TamselList::Source::entry).
  void setContent(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
                  const std::optional<QString>& value = std::nullopt, std::function<void()> onTap = {});
  // How tall a row is, known from its fonts alone: a list of thousands measures no texts.
  static int heightFor(bool hasSubtitle);

  // What one row shows.
  struct Content {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> value;
    std::function<void()> onTap;
  };
  // A list of these rows described on demand: only the rows in view are asked for their content,
  // `hasSubtitle` tells every row's height without its texts. Each row's content brings its tap
  // action, if any. Every row is a Tab stop, tappable or not, so the keyboard (and a screen reader
  // with it) can go through any list row by row.
  static TamselList::Source source(int count, std::function<bool(int index)> hasSubtitle,
                                   std::function<Content(int index)> content);

  const QString& title() const { return title_; }
  const std::optional<QString>& subtitle() const { return subtitle_; }
  const std::optional<QString>& value() const { return value_; }
  bool isTappable() const;

  static TamselTextFont titleFont();
  static TamselTextFont subtitleFont();
  static TamselTextFont valueFont();

  // Where each text sits at the row's current size, and what the title shows there.
  QRectF titleRect() const;
  QRectF subtitleRect() const;
  QRectF valueRect() const;
  QString displayedTitle() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
  QString accessibleLabel() const override { return title_; }
  QString accessibleValue() const override { return value_.value_or(QString()); }
  QString accessibleDescription() const override;
  bool hasAccessiblePress() const override { return isTappable(); }
  bool accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setTap(std::function<void()> onTap);
  qreal textColumnRight() const;

  QString title_;
  std::optional<QString> subtitle_;
  std::optional<QString> value_;
  TamselPress* press_;
  qreal valueWidth_ = 0;
  // Measured once per set of texts.
  mutable QSize sizeHint_;
};

}  // namespace pelmora
