/*
 * Tests the navigation bar, its controls and the screen that stacks a bar over content by placing
 * them in a host widget, pressing them by mouse and through accessibility, and reading their
 * geometry and rendered pixels. The parameterised BarControl suite builds one bar per kControls
 * entry. A null factory result selects a bar with a back button titled "Home"; otherwise the
 * factory's widget becomes the trailing view. Either way, every callback comes from the fixture's
 * one Pressed counter, so a count of 1 means exactly one callback fired. The plain tests cover
 * back-button visibility, layout numbers, title cutting, repaint after resize, disabled text
 * buttons, icon and avatar buttons, and the screen's stacking.
 */
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace pelmora::testing {
namespace {

// Paints into an off-screen image of the widget's current size. The image is cleared to
// transparent first, so the alpha checks only see what the widget itself drew.
QImage render(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

// Bars live inside pages; a top-level bar would be sized by the window system instead.
struct Page {
  QWidget host;

  // Parents the widget to the host, puts it at the origin with the given size, and sizes and shows
  // the host to match. The widget's geometry is then exactly `size`.
  template <typename Widget>
  Widget& place(Widget& widget, QSize size) {
    widget.setParent(&host);
    widget.setGeometry(QRect(QPoint(0, 0), size));
    host.resize(size);
    host.show();
    return widget;
  }
};

// Counts calls to every callback it hands out. The lambdas capture `this`, so a Pressed must
// outlive any widget that can still call them.
struct Pressed {
  int count = 0;
  std::function<void()> callback() {
    return [this] { ++count; };
  }
};

// Every bar control, put on a bar and found the way automation finds it.
struct ControlCase {
  // Label used for the printed case and for the test name; spaces become underscores at
  // instantiation.
  const char* what;
  std::function<QWidget*(Pressed&)> make;  // the trailing view, or null for the back button
  // Object name the bar gives the control, found with findChild. In the table it is "nav." plus
  // the lower-cased text or symbol name, and "nav.avatar" for the avatar.
  const char* identifier;
  // Expected accessible Name: the back button uses its title "Home", and the avatar reads
  // "Account" rather than its text "dana".
  const char* accessibleName;
};

// Each make call creates a new parentless widget wired to the given counter. The "back" factory
// returns null, so makeBar builds a back button instead.
const ControlCase kControls[] = {
    {"back", [](Pressed&) { return nullptr; }, "nav.back", "Home"},
    {"text", [](Pressed& p) { return new NavBarTextButton("Save", true, p.callback()); }, "nav.save", "Save"},
    {"two words", [](Pressed& p) { return new NavBarTextButton("Clear All", false, p.callback()); }, "nav.clear all",
     "Clear All"},
    {"icon", [](Pressed& p) { return new NavBarIconButton("plus", p.callback()); }, "nav.plus", "plus"},
    {"icon keeps the name", [](Pressed& p) { return new NavBarIconButton("person.2.fill", p.callback()); },
     "nav.person.2.fill", "person.2.fill"},
    {"avatar", [](Pressed& p) { return new AvatarButton("dana", p.callback()); }, "nav.avatar", "Account"},
};

// gtest prints a failing parameter through this overload, showing its `what` label instead of raw
// bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.what; }

class BarControl : public ::testing::TestWithParam<ControlCase> {
 protected:
  // A null trailing view gives a bar with back title "Home" and an action that bumps the counter.
  // Otherwise the bar gets no back title, an empty action and the trailing view; by the visibility
  // test below, that bar has no back button. The bar is placed 420 wide at its own kHeight.
  std::unique_ptr<TamselNavBar> makeBar() {
    QWidget* trailing = GetParam().make(pressed);
    auto bar = trailing == nullptr
                   ? std::make_unique<TamselNavBar>("Settings", QString("Home"), pressed.callback())
                   : std::make_unique<TamselNavBar>("Settings", std::nullopt, std::function<void()>{}, trailing);
    page.place(*bar, {420, TamselNavBar::kHeight});
    return bar;
  }

  Page page;
  Pressed pressed;
};

TEST_P(BarControl, IsFoundByItsIdentifierAndActsOnMouseDown) {
  const auto bar = makeBar();
  auto* control = bar->findChild<QWidget*>(GetParam().identifier);
  ASSERT_NE(control, nullptr);

  // The press alone must fire the callback. The following release and right-button press must not
  // fire again, so the count stays 1 through all three events.
  QTest::mousePress(control, Qt::LeftButton);
  EXPECT_EQ(pressed.count, 1);  // no release needed
  QTest::mouseRelease(control, Qt::LeftButton);
  EXPECT_EQ(pressed.count, 1);
  QTest::mousePress(control, Qt::RightButton);
  EXPECT_EQ(pressed.count, 1);
}

TEST_P(BarControl, IsANamedButtonThatAssistiveTechnologyCanPress) {
  const auto bar = makeBar();
  auto* control = bar->findChild<QWidget*>(GetParam().identifier);
  ASSERT_NE(control, nullptr);
  // Qt's accessibility interface for the control: its role must be Button and its Name the case's
  // name, and its press action must fire the same callback once.
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
  ASSERT_NE(element, nullptr);

  EXPECT_EQ(element->role(), QAccessible::Button);
  EXPECT_EQ(element->text(QAccessible::Name), GetParam().accessibleName);
  ASSERT_NE(element->actionInterface(), nullptr);
  element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(pressed.count, 1);
}

// gtest parameter names may not contain spaces, so they are replaced; for example "two words"
// becomes "two_words".
INSTANTIATE_TEST_SUITE_P(NavBar, BarControl, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                           return QString(info.param.what).replace(' ', '_').toStdString();
                         });

TEST(NavBar, TitleIsEngravedByItsOwnPaintNotAnImageEffect) {
  // The title's sunken look must come from the label's own engraving: a shadow half a pixel down
  // in black at 35% alpha, with no QGraphicsEffect on the label.
  TamselNavBar bar(QStringLiteral("Groceries"));
  TamselLabel* title = bar.titleLabel();
  EXPECT_EQ(title->graphicsEffect(), nullptr);
  ASSERT_TRUE(title->engraving().has_value());
  EXPECT_EQ(title->engraving()->offset, QPointF(0, 0.5));
  EXPECT_EQ(title->engraving()->color, TamselShade::withAlpha(TamselShade::black(), 0.35));
}

TEST(NavBar, ShowsABackButtonOnlyWithBothATitleAndAnAction) {
  const struct {
    std::optional<QString> title;
    bool action;
    bool shown;
  } cases[] = {{"Back", true, true}, {"Back", false, false}, {std::nullopt, true, false}, {std::nullopt, false, false}};
  for (const auto& c : cases) {
    // A default-constructed std::function is empty, which is the "no action" case.
    std::function<void()> onBack;
    if (c.action) {
      onBack = [] {};
    }
    TamselNavBar bar("Title", c.title, onBack);
    EXPECT_EQ(bar.findChild<NavBackButton*>() != nullptr, c.shown);
    EXPECT_EQ(bar.backButton() != nullptr, c.shown);
  }
}

TEST(NavBar, PlacesTitleInTheMiddleAndControlsAtTheEnds) {
  auto* trailing = new NavBarIconButton("plus", [] {});
  Page page;
  TamselNavBar bar(
      "Groceries", QString("Back"), [] {}, trailing);
  // The bar is 500×52. Its title is centred at (250, 26) within 1 px and the back button starts at
  // x 12. The 28×28 icon sits 14 px from the right edge at x 500 - 14 - 28 = 458, and (52 - 28) /
  // 2 = 12 puts it at y 12.
  page.place(bar, {500, 52});

  EXPECT_EQ(bar.sizeHint().height(), 52);
  EXPECT_NEAR(bar.titleLabel()->geometry().center().x(), 250, 1);
  EXPECT_NEAR(bar.titleLabel()->geometry().center().y(), 26, 1);
  EXPECT_EQ(bar.backButton()->x(), 12);
  EXPECT_EQ(trailing->geometry(), QRect(500 - 14 - 28, 12, 28, 28));
  EXPECT_EQ(bar.titleLabel()->text(), "Groceries");
  EXPECT_EQ(bar.titleLabel()->textColor(), TamselShade::white());
}

TEST(NavBar, CutsATitleTooLongForTheRoomBetweenItsControls) {
  Page page;
  TamselNavBar bar(
      QString(60, 'W'), QString("Back"), [] {}, new NavBarTextButton("Done", true, [] {}));
  page.place(bar, {360, 52});

  const QRect title = bar.titleLabel()->geometry();
  EXPECT_GT(title.left(), bar.backButton()->geometry().right());
  EXPECT_LT(title.right(), bar.trailingView()->geometry().left());
  EXPECT_TRUE(bar.titleLabel()->displayedText().endsWith(QChar(0x2026)));
}

TEST(NavBar, RedrawsItsWholeWidthAfterAResize) {
  Page page;
  TamselNavBar bar("Budget");
  page.place(bar, {200, 52});
  (void)render(bar);
  // The first render is at 200 px. The probe at x 595 lies beyond that width, so it passes only if
  // the bar repaints its full new width after the resize.
  page.place(bar, {600, 52});
  const QImage image = render(bar);

  // Probes clear of the centred title.
  for (int x : {5, 150, 595}) {
    // The bevel line at the bottom, the gradient in the body, gloss lighter at the top.
    EXPECT_EQ(image.pixelColor(x, 51).rgb(), Tamsel::navBlueBevel().rgb()) << x;
    // Row 51 is the bar's last row at height 52; row 40 must be fully opaque, and lightness must
    // fall from row 0 through row 20 to row 49.
    EXPECT_EQ(qAlpha(image.pixel(x, 40)), 255);
    EXPECT_GT(image.pixelColor(x, 0).lightness(), image.pixelColor(x, 20).lightness());
    EXPECT_GT(image.pixelColor(x, 20).lightness(), image.pixelColor(x, 49).lightness());
  }
}

TEST(NavBarTextButton, WhenDisabledIsDimmedAndIgnoresPresses) {
  Pressed pressed;
  NavBarTextButton button("Save", true, pressed.callback());
  button.show();
  // The interface is queried once and read again after each setEnabled, so its disabled state must
  // follow the widget's live state.
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&button);

  button.setEnabled(false);
  EXPECT_DOUBLE_EQ(button.alphaValue(), 0.45);
  EXPECT_TRUE(element->state().disabled);
  // While disabled, neither the mouse nor accessiblePress reaches the callback, and
  // accessiblePress reports false. After re-enabling, it reports true and the count goes from 0 to
  // 1.
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_FALSE(button.accessiblePress());
  EXPECT_EQ(pressed.count, 0);

  button.setEnabled(true);
  EXPECT_DOUBLE_EQ(button.alphaValue(), 1.0);
  EXPECT_FALSE(element->state().disabled);
  EXPECT_TRUE(button.accessiblePress());
  EXPECT_EQ(pressed.count, 1);
}

TEST(NavBarTextButton, BoldChoosesTheTitleWeight) {
  NavBarTextButton bold("Save", true, [] {});
  NavBarTextButton plain("Cancel", false, [] {});
  // bold=true selects DemiBold and false selects Normal. The button's size hint equals its
  // label's, so the button adds no padding of its own.
  EXPECT_EQ(bold.label()->textFont().font.weight(), QFont::DemiBold);
  EXPECT_EQ(plain.label()->textFont().font.weight(), QFont::Normal);
  EXPECT_EQ(bold.sizeHint(), bold.label()->sizeHint());
}

TEST(NavBarIconButton, IsASquareAroundAWhiteSymbol) {
  NavBarIconButton button("plus", [] {});
  const auto* symbol = button.findChild<SymbolView*>();
  ASSERT_NE(symbol, nullptr);
  // A fixed 28×28 square holding an 18 pt white symbol.
  EXPECT_EQ(button.size(), QSize(28, 28));
  EXPECT_EQ(symbol->style().pointSize, 18);
  EXPECT_EQ(symbol->style().tint, TamselShade::white());
}

TEST(AvatarButton, ShowsOneAvatarForTheLatestInitial) {
  const struct {
    const char* text;
    const char* initial;
  } cases[] = {{"", "?"}, {"maya", "M"}, {"Ólafur", "Ó"}, {"j", "J"}};

  // One button is reused across every case. Empty text gives "?", although a bare TamselAvatar
  // with empty text shows an empty initial (see SmallComponentsTest).
  AvatarButton button("", [] {});
  EXPECT_EQ(button.avatar()->initial(), "?");
  for (const auto& c : cases) {
    button.setInitial(QString::fromUtf8(c.text));
    EXPECT_EQ(button.avatar()->initial(), QString::fromUtf8(c.initial));
    // Exactly one TamselAvatar must be in use after each setInitial, so changing the text never
    // leaves a second avatar showing. That avatar fills the 30×30 button.
    EXPECT_EQ(findInUse<TamselAvatar>(&button).size(), 1U);
    EXPECT_EQ(button.size(), QSize(30, 30));
    EXPECT_EQ(button.avatar()->geometry(), QRect(0, 0, 30, 30));
  }
}

TEST(NavScreen, StacksTheBarOverContentThatFillsTheRest) {
  auto* content = new QWidget;
  TamselNavScreen screen(
      "New item", QString("Cancel"), [] {}, new NavBarTextButton("Save", true, [] {}), content);
  // The bar takes the top 52 px and the content the remaining 500 - 52 = 448.
  screen.resize(420, 500);
  screen.show();

  EXPECT_EQ(screen.bar()->geometry(), QRect(0, 0, 420, 52));
  EXPECT_EQ(content->geometry(), QRect(0, 52, 420, 448));
  // The bar is drawn after (above) the content.
  EXPECT_GT(screen.children().indexOf(screen.bar()), screen.children().indexOf(content));
  EXPECT_NE(screen.findChild<QWidget*>("nav.save"), nullptr);
  EXPECT_NE(screen.findChild<QWidget*>("nav.back"), nullptr);
  EXPECT_EQ(render(screen).pixelColor(200, 300).rgb(), Tamsel::panel().rgb());
}

}  // namespace
}  // namespace pelmora::testing
