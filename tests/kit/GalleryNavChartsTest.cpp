/*
 * Renders kit navigation bars, charts and symbol images onto a fixed-width sheet and passes each
 * sheet to saveGallery under a group name. Every test builds a Sheet on the stack, adds headings
 * and widgets in reading order, and calls save last, which sizes, shows and captures the sheet.
 * Widgets added earlier belong to the sheet through its layout, so they go away with it. The
 * object name gallery.focus marks the widget whose focused look a scene is meant to show. The
 * scenes include edge cases such as a zero month, a near-zero slice and a disabled action.
 */
#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselCharts.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "tests/kit/KitTestSupport.h"

#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// A sheet on the tab background that lays out the kit views under test, as a screen would.
class Sheet final : public QWidget {
 public:
  // Only the width is fixed. The height comes from adjustSize in save, so the column of content
  // decides it.
  explicit Sheet(int width) {
    setFixedWidth(width);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(14);
  }

  void heading(const QString& text) { column_->addWidget(TamselLabel::caption(text)); }
  void add(QWidget* widget) { column_->addWidget(widget); }
  void add(QLayout* layout) { column_->addLayout(layout); }

  // adjustSize runs first so the height fits the column before the sheet is shown. processEvents
  // then lets layout and paint events run before the capture. The alt colour that paintEvent fills
  // is the same one passed to saveGallery.
  void save(const QString& group) {
    adjustSize();
    show();
    QApplication::processEvents();
    saveGallery(*this, group, Tamsel::alt());
  }

 protected:
  // Fills the whole rect with the tab background, so the gaps between widgets match the colour
  // given to saveGallery.
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), Tamsel::alt());
  }

 private:
  QVBoxLayout* column_;
};

// Pins a bar to its kHeight so the column neither stretches nor shrinks it. The bar is returned as
// a plain widget for Sheet::add.
QWidget* fixedHeightBar(TamselNavBar* bar) {
  bar->setFixedHeight(TamselNavBar::kHeight);
  return bar;
}

TEST(Gallery, NavigationBars) {
  Sheet sheet(520);
  sheet.heading("Tab screen");
  // A tab-screen bar has no back title and an empty callback on the left, and an icon button on
  // the right.
  sheet.add(fixedHeightBar(new TamselNavBar("Groceries", std::nullopt, {}, new NavBarIconButton("plus", [] {}))));
  sheet.heading("Home with the account button");
  sheet.add(fixedHeightBar(new TamselNavBar("Home", std::nullopt, {}, new AvatarButton("dana", [] {}))));
  sheet.heading("Modal page");
  // A modal bar has a back title and a callback on the left, and a text action on the right.
  sheet.add(fixedHeightBar(new TamselNavBar(
      "New item", QString("Cancel"), [] {}, new NavBarTextButton("Save", true, [] {}))));
  sheet.heading("Disabled action");
  // The action is disabled before the bar takes it, so the bar is drawn with a disabled action.
  auto* disabled = new NavBarTextButton("Save", true, [] {});
  disabled->setEnabled(false);
  sheet.add(fixedHeightBar(new TamselNavBar(
      "Edit event", QString("Calendar"), [] {}, disabled)));
  sheet.heading("Focused back button");
  auto* back = new TamselNavBar(
      "Place", QString("Places"), [] {}, new NavBarIconButton("plus", [] {}));
  // The gallery.focus name goes on the bar's back button, not on the bar itself.
  back->backButton()->setObjectName("gallery.focus");
  sheet.add(fixedHeightBar(back));
  sheet.heading("Navigation screen");
  auto* body = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(24, 20, 24, 20);
  bodyColumn->addWidget(new TamselLabel("Rename the household, manage members and places.", TamselFont::system(14),
                                        Tamsel::inkSoft(), Qt::AlignLeft, true));
  // A whole navigation screen with a body and no right-hand action. The fixed height of 140
  // decides its size, so the body's text does not.
  auto* screen = new TamselNavScreen(
      "Household", QString("Settings"), [] {}, nullptr, body);
  screen->setFixedHeight(140);
  sheet.add(screen);

  sheet.save("navbar");
}

// The ring on the round account button, on the bar's blue.
TEST(Gallery, FocusedAccountButton) {
  Sheet sheet(360);
  auto* avatar = new AvatarButton("dana", [] {});
  avatar->setObjectName("gallery.focus");
  sheet.add(fixedHeightBar(new TamselNavBar("Home", std::nullopt, {}, avatar)));
  sheet.save("focusAccount");
}

TEST(Gallery, Charts) {
  Sheet sheet(620);
  sheet.heading("Trend");
  // Oct has both values at zero and Nov has much smaller values than the other months, so one
  // chart shows an empty month and mixed magnitudes side by side.
  sheet.add(new TamselCard(18, new TamselBarChart({{"Jun", 2900, 6500},
                                                   {"Jul", 3100, 6500},
                                                   {"Aug", 2450, 6500},
                                                   {"Sep", 2691, 6500},
                                                   {"Oct", 0, 0},
                                                   {"Nov", 980, 1200}},
                                                  "Spent", "Income", Tamsel::link(), Tamsel::good(), false)));
  sheet.heading("Empty trend");
  // An empty data list shows how the chart draws with no months at all.
  sheet.add(new TamselCard(18, new TamselBarChart({}, "Spent", "Income", Tamsel::link(), Tamsel::good(), false)));

  sheet.heading("Shares");
  auto* row = new QHBoxLayout;
  row->setSpacing(24);
  // The values sum to 2255.5, so Tiny's 0.5 is about 0.02% of the ring. The centre label shows
  // that total rounded down. Tiny and Other share one colour.
  row->addWidget(new TamselDonutChart(
      {{"Food", 420, Tamsel::link()},
       {"Home", 1250, Tamsel::good()},
       {"Fun", 180, Tamsel::warning()},
       {"Travel", 310, Tamsel::danger()},
       {"Tiny", 0.5, Tamsel::avatarTop()},
       {"Other", 95, Tamsel::avatarTop()}},
      160, 0.62,
      new TamselLabel("$2,255", TamselFont::monospacedDigits(17, QFont::DemiBold), Tamsel::ink(), Qt::AlignHCenter)));
  // Three equal values give three slices of one third each.
  row->addWidget(new TamselDonutChart(
      {{"A", 1, Tamsel::selectTop()}, {"B", 1, Tamsel::selectBot()}, {"C", 1, Tamsel::blueLine()}}, 100, 0.5));
  row->addStretch(1);
  sheet.add(row);

  sheet.save("charts");
}

TEST(Gallery, Symbols) {
  Sheet sheet(820);
  // The names drive every grid, so each style row shows the same symbols in the same order.
  const QStringList names = SymbolImages::names();
  const struct {
    const char* title;
    qreal size;
    QFont::Weight weight;
    QColor tint;
  } rows[] = {
      {"34 pt regular, muted", 34, QFont::Normal, Tamsel::muted()},
      {"20 pt semibold, link", 20, QFont::DemiBold, Tamsel::link()},
      {"15 pt semibold on the bar", 15, QFont::DemiBold, TamselShade::white()},
  };
  for (const auto& style : rows) {
    sheet.heading(style.title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);
    // Only the third style is white, so only its symbols are placed on a small bar.
    const bool onBar = style.tint == TamselShade::white();
    for (int i = 0; i < names.size(); ++i) {
      auto* cell = new QWidget;
      auto* stack = new QVBoxLayout(cell);
      stack->setContentsMargins(0, 0, 0, 0);
      stack->setSpacing(6);
      auto* symbol = new SymbolView(names[i], {style.size, style.weight, style.tint});
      if (onBar) {
        // An untitled bar with no action serves as a 40 by 34 backdrop. The bar's own layout
        // centres the symbol in it.
        auto* bar = new TamselNavBar(QString(), std::nullopt, {}, nullptr);
        bar->setFixedSize(40, 34);
        auto* centre = new QVBoxLayout(bar);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(symbol, 0, Qt::AlignCenter);
        stack->addWidget(bar, 0, Qt::AlignHCenter);
      } else {
        stack->addWidget(symbol, 0, Qt::AlignHCenter);
      }
      // Only the 34 pt style is larger than 30, so names appear under that row alone, each at a
      // fixed 124 px width.
      if (style.size > 30) {
        auto* name = new TamselLabel(names[i], TamselFont::system(9), Tamsel::inkSoft(), Qt::AlignHCenter);
        name->setFixedWidth(124);
        stack->addWidget(name, 0, Qt::AlignHCenter);
      }
      // The grid has six columns, so index 8 lands in row 1, column 2.
      grid->addWidget(cell, i / 6, i % 6);
    }
    sheet.add(grid);
  }

  sheet.save("symbols");
}

}  // namespace
}  // namespace pelmora::testing
