/*
 * Builds one page per group of kit widgets and saves each as a gallery image through a
 * parameterised test. Each builder takes the page's column layout and adds rows in reading order.
 * Builders often pair a normal widget with its pressed, disabled, empty, overflowing or focused
 * form. The Group table ties a builder to its name and page width. The test shows the page, works
 * out its height from that width, settles it and saves it under the group name, while
 * gallery.focus marks a widget whose focused look a group shows.
 */
#include "desktop/kit/OverlapRowLayout.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselBadge.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselDivider.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselProgressBar.h"
#include "desktop/kit/TamselRadio.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/kit/TamselStat.h"
#include "desktop/kit/TamselSwatch.h"
#include "desktop/kit/TamselTag.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/kit/KitTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSaveFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

using Builder = std::function<void(QVBoxLayout&)>;

// Each widget is centred vertically, and the trailing stretch takes the spare width. Widgets
// therefore keep their natural widths and sit at the left, 12 px apart unless told otherwise.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets, int spacing = 12) {
  auto* row = new QHBoxLayout;
  row->setSpacing(spacing);
  for (QWidget* widget : widgets) {
    row->addWidget(widget, 0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  return row;
}

void buttons(QVBoxLayout& page) {
  using V = TamselButtonVariant;
  // Three variants by three sizes give a three-by-three block, one row per variant.
  for (V variant : {V::primary, V::secondary, V::destructive}) {
    page.addLayout(rowOf({new TamselButton(QStringLiteral("Small"), variant, TamselSize::small, false),
                          new TamselButton(QStringLiteral("Regular"), variant, TamselSize::regular, false),
                          new TamselButton(QStringLiteral("Large button"), variant, TamselSize::large, false)}));
  }
  auto* pressed = new TamselButton(QStringLiteral("Pressed"), V::primary, TamselSize::regular, false);
  // The press helper is applied at (5, 5), a point inside the button, so the page is captured with
  // this button pressed.
  testing::press(pressed, QPointF(5, 5));
  auto* disabled = new TamselButton(QStringLiteral("Disabled"), V::primary, TamselSize::regular, false);
  disabled->setEnabled(false);
  page.addLayout(rowOf({pressed, disabled}));
  // This button is added to the column directly rather than through rowOf, so no stretch competes
  // with it for width.
  page.addWidget(new TamselButton(QStringLiteral("Full width"), V::primary, TamselSize::large, true));
  auto* focused = new TamselButton(QStringLiteral("Focused"), V::primary, TamselSize::regular, false);
  // The focused primary button is paired with a plain secondary one, so both can be compared in a
  // single row.
  focused->setObjectName(QStringLiteral("gallery.focus"));
  page.addLayout(
      rowOf({focused, new TamselButton(QStringLiteral("Secondary"), V::secondary, TamselSize::regular, false)}));
}

void labels(QVBoxLayout& page) {
  page.addWidget(TamselLabel::caption(QStringLiteral("This month")));
  page.addWidget(new TamselLabel(QStringLiteral("Good evening, the house is quiet"),
                                 TamselFont::system(22, QFont::DemiBold), Tamsel::ink()));
  // The 260 px fixed width is narrower than this single line needs, which shows how overflowing
  // text is drawn.
  auto* cut = new TamselLabel(QStringLiteral("A one-line label that is far too long for the room it was given"),
                              TamselFont::system(15), Tamsel::ink());
  cut->setFixedWidth(260);
  page.addWidget(cut);
  // This label wraps, so its height depends on the width the page gives it. That is what makes
  // heightForWidth positive in the test below.
  page.addWidget(
      new TamselLabel(QStringLiteral("A multi-line label wraps its words at its preferred width and tells the layout "
                                     "how tall it needs to be for any width it is given."),
                      TamselFont::system(14), Tamsel::inkSoft(), Qt::AlignLeft, true, 280));
  // Right-aligned monospaced figures of different lengths line their digits up in a column.
  for (const char* figure : {"$1,111.11", "$8,808.00", "$10.71"}) {
    page.addWidget(new TamselLabel(QString::fromLatin1(figure), TamselFont::monospacedDigits(15), Tamsel::inkSoft(),
                                   Qt::AlignRight));
  }
}

void fields(QVBoxLayout& page) {
  // Four fields: an empty one, one holding a password, one holding an item, and a search field.
  page.addWidget(new TamselField(QStringLiteral("Email"), false));
  auto* password = new TamselField(QStringLiteral("Password"), false, true);
  password->field()->setText(QStringLiteral("secret"));
  page.addWidget(password);
  auto* filled = new TamselField(QStringLiteral("Item"), true);
  filled->field()->setText(QStringLiteral("Oat milk"));
  page.addWidget(filled);
  page.addWidget(new TamselSearchField(QStringLiteral("Search places")));
}

void dateFields(QVBoxLayout& page) {
  // A date field and a time field side by side, each set to a value.
  auto* date = new TamselDateTimeField(TamselDateTimeKind::date);
  date->setDate(QDate(2024, 9, 30));
  auto* time = new TamselDateTimeField(TamselDateTimeKind::time);
  time->setTime(QTime(14, 30));
  page.addLayout(rowOf({date, time}));
  auto* early = new TamselDateTimeField(TamselDateTimeKind::date);
  // A one-digit year, and a disabled field with year 9999, put both extremes of the date on the
  // page.
  early->setDate(QDate(1, 1, 1));
  auto* disabled = new TamselDateTimeField(TamselDateTimeKind::date);
  disabled->setDate(QDate(9999, 12, 31));
  disabled->setEnabled(false);
  page.addLayout(rowOf({early, disabled}));
  auto* focused = new TamselDateTimeField(TamselDateTimeKind::date);
  focused->setDate(QDate(2024, 3, 5));
  focused->setObjectName(QStringLiteral("gallery.focus"));
  // The focused date field sits beside a plain text field, so their borders can be compared in one
  // row.
  page.addLayout(rowOf({focused, new TamselField(QStringLiteral("A text field beside it"), false)}));
}

// Alerts are windows of their own; here each is drawn in place on the sheet.
TamselAlert* embedded(TamselAlert* alert) {
  // Setting Qt::Widget replaces the window flags. The alert becomes an ordinary child that the
  // page's layout can place.
  alert->setWindowFlags(Qt::Widget);
  return alert;
}

void alerts(QVBoxLayout& page) {
  auto* remove = embedded(new TamselAlert(TamselAlertStyle::warning, QStringLiteral("Delete this event?")));
  remove->addButton(QStringLiteral("Delete"), TamselButtonVariant::destructive);
  // addButton returns the button it makes, so Cancel is added and made the cancel button in one
  // step.
  remove->setCancelButton(remove->addButton(QStringLiteral("Cancel")));
  auto* account = embedded(new TamselAlert(TamselAlertStyle::critical, QStringLiteral("Delete your account?"),
                                           QStringLiteral("This permanently deletes your account and data.")));
  account->addButton(QStringLiteral("Delete"), TamselButtonVariant::destructive);
  account->setCancelButton(account->addButton(QStringLiteral("Cancel")));
  auto* consent = embedded(new TamselAlert(
      TamselAlertStyle::informational, QStringLiteral("Allow Pelmora to use location access?"),
      QStringLiteral("Pelmora uses it to show your household on the map. On this computer it never reads your own "
                     "position.")));
  consent->addButton(QStringLiteral("Allow"), TamselButtonVariant::primary);
  consent->setCancelButton(consent->addButton(QString::fromUtf8("Don\u2019t Allow")));
  auto* updates = embedded(new TamselAlert(TamselAlertStyle::informational,
                                           QString::fromUtf8("Pelmora is installed from your system\u2019s packages."),
                                           QString::fromUtf8("Updates to Pelmora arrive with your system\u2019s "
                                                             "software updates.")));
  updates->addButton(QStringLiteral("OK"), TamselButtonVariant::primary);
  // Left alignment lets each alert keep its own width instead of spanning the column.
  for (TamselAlert* alert : {remove, account, consent, updates}) page.addWidget(alert, 0, Qt::AlignLeft);
  // The keyboard's way through a question: the ring on its cancel button.
  remove->cancelButton()->setObjectName(QStringLiteral("gallery.focus"));
}

void controls(QVBoxLayout& page) {
  // The second argument picks the selected segment. 0 selects Expense here, and 1 selects the
  // middle of the three segments below.
  page.addWidget(new TamselSegmentedControl({QStringLiteral("Expense"), QStringLiteral("Income")}, 0));
  page.addWidget(
      new TamselSegmentedControl({QStringLiteral("100 m"), QStringLiteral("250 m"), QStringLiteral("500 m")}, 1));
  page.addLayout(rowOf({new TamselToggle(true), new TamselToggle(false)}));
  // The third checkbox has no label, so the box is shown alone.
  page.addLayout(rowOf({new TamselCheckbox(true, QStringLiteral("Done")),
                        new TamselCheckbox(false, QStringLiteral("Later")), new TamselCheckbox(true)}));
  page.addLayout(
      rowOf({new TamselRadio(true, QStringLiteral("Weekly")), new TamselRadio(false, QStringLiteral("Monthly"))}));
  auto* focused = new TamselSegmentedControl({QStringLiteral("Focused"), QStringLiteral("Control")}, 1);
  focused->setObjectName(QStringLiteral("gallery.focus"));
  page.addWidget(focused);
}

void focusedToggle(QVBoxLayout& page) {
  // A labelled toggle with an empty callback is marked for focus beside an unfocused checkbox.
  auto* toggle = new TamselToggle(true, {}, QStringLiteral("All day"));
  toggle->setObjectName(QStringLiteral("gallery.focus"));
  auto* check = new TamselCheckbox(false, QStringLiteral("Unfocused"));
  page.addLayout(rowOf({toggle, check}));
}

void focusedCheckbox(QVBoxLayout& page) {
  // The focused checkbox sits beside an unfocused radio that is also on, so the two can be told
  // apart only by the ring.
  auto* check = new TamselCheckbox(true, QStringLiteral("Focused"));
  check->setObjectName(QStringLiteral("gallery.focus"));
  auto* radio = new TamselRadio(true, QStringLiteral("Unfocused"));
  page.addLayout(rowOf({check, radio}));
}

void status(QVBoxLayout& page) {
  using S = TamselBanner::Status;
  // One banner per status. The danger banner carries the longest message.
  page.addWidget(new TamselBanner(S::good, QStringLiteral("Saved.")));
  page.addWidget(new TamselBanner(S::warning, QStringLiteral("Location access is off.")));
  page.addWidget(new TamselBanner(S::danger, QStringLiteral("Couldn't load the list. The service answered with an "
                                                            "error; check your connection and try again.")));
  page.addWidget(new TamselBanner(S::info, QStringLiteral("Invites last seven days.")));
  // The spinner is wrapped in a row, so the stretch keeps it at the left at its natural size.
  page.addLayout(rowOf({new TamselSpinner}));
  // Values 0.3 and 1.0 give a partly filled bar and a full one.
  auto* low = new TamselProgressBar(0.3);
  auto* full = new TamselProgressBar(1.0);
  page.addWidget(low);
  page.addWidget(full);
  // An empty state with a symbol name, a title, a message and an action button.
  page.addWidget(new TamselEmptyState(
      QStringLiteral("cart"), QStringLiteral("Nothing on the list"),
      QStringLiteral("Add what the household needs and tick it off in the shop."),
      new TamselButton(QStringLiteral("Add item"), TamselButtonVariant::primary, TamselSize::regular, false)));
}

void lists(QVBoxLayout& page) {
  // The rows cover: a title with subtitle, value and callback; one without a subtitle; a title too
  // long for the space before its value; and a title alone.
  page.addWidget(new TamselList({new TamselListRow(QStringLiteral("Groceries"), QStringLiteral("Today · Card"),
                                                   QStringLiteral("\u2212$42.10"), [] {}),
                                 new TamselListRow(QStringLiteral("Salary"), std::nullopt, QStringLiteral("$3,200.00")),
                                 new TamselListRow(QStringLiteral("A title long enough that it has to be cut before "
                                                                  "the value column on the right"),
                                                   QStringLiteral("Subtitle"), QStringLiteral("$1.00")),
                                 new TamselListRow(QStringLiteral("Only a title"))}));
  // A list with no rows at all.
  page.addWidget(new TamselList(std::vector<QWidget*>{}));
  auto* focused = new TamselListRow(QStringLiteral("Focused row"), QStringLiteral("Space or Return taps it"),
                                    QStringLiteral("$3.00"), [] {});
  focused->setObjectName(QStringLiteral("gallery.focus"));
  // The focused row sits between two tappable rows, so its ring is seen against its neighbours.
  page.addWidget(new TamselList({new TamselListRow(QStringLiteral("Above"), std::nullopt, std::nullopt, [] {}), focused,
                                 new TamselListRow(QStringLiteral("Below"), std::nullopt, std::nullopt, [] {})}));
}

void scroll(QVBoxLayout& page) {
  // The scroll is fixed at 320 px high. The card and twelve rows must fit in that space or scroll
  // within it.
  auto* column = new TamselScroll(24, 16);
  column->setFixedHeight(320);
  std::vector<QWidget*> items;
  for (int i = 0; i < 12; ++i) {
    items.push_back(new TamselListRow(QStringLiteral("Item %1").arg(i + 1), QStringLiteral("Added by Ada"),
                                      QStringLiteral("$%1.00").arg(i + 1), [] {}));
  }
  column->setRows({new TamselCard(18, new TamselLabel(QStringLiteral("A card above a long list."),
                                                      TamselFont::system(15), Tamsel::ink())),
                   new TamselList(items)});
  auto* hovered = new TamselScroll(24, 16);
  hovered->setFixedHeight(200);
  std::vector<QWidget*> more;
  for (int i = 0; i < 8; ++i) {
    more.push_back(new TamselListRow(QStringLiteral("Under the pointer %1").arg(i + 1)));
  }
  hovered->setRows({new TamselList(more)});
  // A synthetic enter event at (6, 6) for the local, scene and global positions goes straight to
  // the vertical scroll bar. The bar is then captured as hovered without a real pointer.
  QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), QPointF(6, 6));
  QApplication::sendEvent(hovered->scroll()->verticalScrollBar(), &enter);
  page.addWidget(column);
  page.addWidget(hovered);
}

void cards(QVBoxLayout& page) {
  page.addWidget(new TamselCard(
      18, new TamselLabel(QStringLiteral("A card holds a block of content."), TamselFont::system(15), Tamsel::ink())));
  auto* stats = new QHBoxLayout;
  stats->setSpacing(12);
  stats->addWidget(new TamselStat(QStringLiteral("Spent"), QStringLiteral("$1,240"), QStringLiteral("+12%"), false));
  stats->addWidget(new TamselStat(QStringLiteral("Saved"), QStringLiteral("$310"), QStringLiteral("+4%"), true));
  stats->addWidget(new TamselStat(QStringLiteral("Events"), QStringLiteral("7"), std::nullopt, true));
  page.addLayout(stats);
  auto* avatars = new QWidget;
  // The avatars get a widget of their own laid out by OverlapRowLayout with -10. That widget then
  // joins an ordinary row.
  auto* overlap = new OverlapRowLayout(avatars, -10);
  for (const char* name : {"ada", "Ben", "cleo", "Dev"}) {
    overlap->addWidget(new TamselAvatar(QString::fromLatin1(name), 34));
  }
  // Badges of 7 and 1234 show a short count and a four-digit one.
  page.addLayout(rowOf({avatars, new TamselBadge(7), new TamselBadge(1234),
                        new TamselTag(QStringLiteral("Shared"), Tamsel::good()),
                        new TamselTag(QStringLiteral("Overdue"), Tamsel::danger())}));
  page.addWidget(new TamselDivider);
  page.addLayout(rowOf({new TamselSwatch(QStringLiteral("ink"), Tamsel::ink()),
                        new TamselSwatch(QStringLiteral("link"), Tamsel::link()),
                        new TamselSwatch(QStringLiteral("good"), Tamsel::good())}));
}

// A gallery group holds the name used for the image and the test, the builder that fills the page,
// and the page width in pixels.
struct Group {
  const char* name;
  Builder build;
  int width;
};

// Lets gtest print a Group by its name in messages instead of by its raw bytes.
void PrintTo(const Group& g, std::ostream* out) { *out << g.name; }

class GalleryTest : public ::testing::TestWithParam<Group> {};

// Each group renders on a page of its own. The builder fills the column, a stretch takes the
// leftover height, and the page is sized, settled and saved.
TEST_P(GalleryTest, RendersGroupIntoPng) {
  const Group& group = GetParam();
  QWidget page;
  // autoFillBackground makes the page paint its Window palette colour. That colour is set to the
  // same alt colour passed to saveGallery.
  page.setAutoFillBackground(true);
  QPalette palette = page.palette();
  palette.setColor(QPalette::Window, Tamsel::alt());
  page.setPalette(palette);
  auto* column = new QVBoxLayout(&page);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  group.build(*column);
  // The stretch comes after the builder's rows, so extra height gathers at the bottom and not
  // between rows.
  column->addStretch(1);
  // 100 is only a starting height. The real height is worked out below, once the page has been
  // shown and laid out at this width.
  page.resize(group.width, 100);
  page.show();
  QApplication::processEvents();
  // heightForWidth returns -1 when the layout's height does not depend on width, and then
  // sizeHint's height is used. A wrapping label, as in the labels group, makes it positive.
  const int height = page.layout()->heightForWidth(group.width) > 0 ? page.layout()->heightForWidth(group.width)
                                                                    : page.sizeHint().height();
  testing::settle(page, QSize(group.width, height));
  testing::saveGallery(page, QString::fromLatin1(group.name), Tamsel::alt());
}

// The name generator turns each group name into the test's suffix, such as
// RendersGroupIntoPng/buttons. Group names must therefore stay unique and be valid gtest names.
INSTANTIATE_TEST_SUITE_P(Kit, GalleryTest,
                         ::testing::Values(Group{"buttons", buttons, 520}, Group{"labels", labels, 420},
                                           Group{"fields", fields, 420}, Group{"controls", controls, 420},
                                           Group{"status", status, 460}, Group{"lists", lists, 460},
                                           Group{"cards", cards, 520}, Group{"scroll", scroll, 420},
                                           Group{"focusToggle", focusedToggle, 300},
                                           Group{"focusCheckbox", focusedCheckbox, 300},
                                           Group{"dateFields", dateFields, 460}, Group{"alerts", alerts, 480}),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
