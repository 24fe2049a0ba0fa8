// The home tab and its pages inside the signed-in window: the whole unit tree with the real
// screens against the fake household service over loopback HTTP.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "desktop/screens/home/HomeScreen.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shell/RootViewHolder.h"
#include "features/household/home/HomeDashboard.h"
#include "features/planner/util/DateFormat.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pelmora::testing {
namespace {

constexpr GeoCoordinate kSam{48.8600, 2.3400};
constexpr GeoCoordinate kNoor{48.8530, 2.3600};
constexpr GeoCoordinate kSchool{48.8606, 2.3376};

std::string isoDay(int daysFromToday) {
  return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate).toStdString();
}

bool sent(const ScreenTree& tree, const std::string& line) {
  const auto lines = tree.requests();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether a pixel near `colour` lies within a few pixels of the point, in the window's image.
bool colourNear(const QImage& image, QPoint at, const QColor& colour, int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (!image.rect().contains(p)) continue;
      const QColor c = image.pixelColor(p);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) <
          40) {
        return true;
      }
    }
  }
  return false;
}

// Signed in as Ana, with location granted, two other members with positions, a place, groceries,
// a month of budget and an appointment, all on the fake service.
class HomeTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHouseholdService& service = tree.service;
    ana = *service.userIdOf(ScreenTree::kEmail);
    for (const auto& [email, name, at] :
         {std::tuple{"sam@example.com", "Sam", kSam}, std::tuple{"noor@example.com", "Noor", kNoor}}) {
      const std::string id = service.addUser(email, ScreenTree::kPassword, name);
      service.joinHousehold(id, ana);
      service.reportLocation(id, at.latitude, at.longitude, QDateTime::currentMSecsSinceEpoch());
    }
    service.addPlace(ana, FakePlaceSeed{"School", std::nullopt, kSchool.latitude, kSchool.longitude, 200});
    service.addGrocery(ana, "Milk");
    service.addGrocery(ana, "Eggs");
    service.addGrocery(ana, "Bread", "", true);
    service.addTransaction(ana, FakeTransactionSeed{500000, "income", "Salary", std::nullopt, isoDay(0), {}});
    service.addTransaction(ana, FakeTransactionSeed{12050, "expense", "Food", "Market", isoDay(0), {}});
    service.addEvent(ana, "Dentist", isoDay(2), "09:30");
    tree.app->controller->report(LocationAuthStatus::ALWAYS);
  }

  void signIn() {
    tree.launch();
    tree.logIn(ScreenTree::kEmail, ScreenTree::kPassword);
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.highlightedTab() == "tab.home"; }));
  }

  FamilyMapView* familyMap() const { return tree.window.findVisible<FamilyMapView>("home.map"); }

  // The invite page's code line, which shows once the code has come.
  TamselLabel* inviteCode() const {
    TamselLabel* code = nullptr;
    pumpEventsUntil([&] {
      code = tree.window.findVisible<TamselLabel>("invite.code");
      return code != nullptr && !code->text().isEmpty();
    });
    return code;
  }

  bool mapShows(std::size_t markers, std::size_t circles) const {
    FamilyMapView* map = familyMap();
    return map != nullptr && map->map()->markers().size() == markers && map->map()->circles().size() == circles;
  }

  QString summary(const char* name) const {
    auto* label = tree.window.findVisible<TamselLabel>(QString("home.summary.") + name);
    return label != nullptr ? label->text() : QString();
  }

  void openAccount() { tree.window.click(tree.window.findVisible("nav.avatar")); }

  ScreenTree tree;
  std::string ana;
};

TEST_F(HomeTabTest, TheDashboardShowsWhatTheServiceHoldsAndTheMapItsMembersAndPlaces) {
  signIn();
  const QString budget = QString::fromStdString("This month \u00B7 " + signedMoney(500000 - 12050) + " net");
  ASSERT_TRUE(pumpEventsUntil([&] { return summary("budget") == budget; })) << summary("budget").toStdString();
  EXPECT_EQ(summary("groceries"), "2 of 3 to buy");
  EXPECT_EQ(summary("calendar").toStdString(),
            "Dentist \u00B7 " + prettyDateShort(isoDay(2), QDate::currentDate().year()) + ", " + timeLabel("09:30"));
  EXPECT_EQ(tree.window.findVisible<AvatarButton>("nav.avatar")->avatar()->initial(), "A");

  ASSERT_TRUE(pumpEventsUntil([&] { return mapShows(3, 1); })) << "two members and one place";
  // Everyone counts, Ana too, though the map's list holds only the others' positions.
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* count = tree.window.findVisible<TamselLabel>("home.household.count");
    return count != nullptr && count->text() == "3 in your household";
  }));
  EXPECT_EQ(tree.window.findVisible("home.permission"), nullptr);
  pumpEvents();

  // Every marker's balloon and the place's circle are drawn where the map projects them.
  MapView* map = familyMap()->map();
  const QImage shot = tree.window.grab();
  for (const MapMarker& marker : map->markers()) {
    const QPoint tip = map->mapTo(tree.window.widget(), map->pointFor(marker.coordinate).toPoint());
    EXPECT_TRUE(colourNear(shot, tip - QPoint(0, 14), marker.tint, 6)) << marker.title.toStdString();
  }
  const MapCircle& circle = map->circles().front();
  const QPointF centre = map->pointFor(circle.center);
  // 200 m east of the centre marks the circle's edge.
  const double metresPerDegree = 111320 * std::cos(circle.center.latitude * M_PI / 180);
  const QPointF edge = map->pointFor({circle.center.latitude, circle.center.longitude + 200.0 / metresPerDegree});
  const double radiusPixels = edge.x() - centre.x();
  ASSERT_GT(radiusPixels, 6);
  const QPoint inside =
      map->mapTo(tree.window.widget(), (centre + QPointF(-radiusPixels * 0.6, radiusPixels * 0.3)).toPoint());
  const QPoint outside =
      map->mapTo(tree.window.widget(), (centre + QPointF(-radiusPixels * 1.6, radiusPixels * 0.3)).toPoint());
  EXPECT_GT(shot.pixelColor(inside).blue() - shot.pixelColor(inside).red(),
            shot.pixelColor(outside).blue() - shot.pixelColor(outside).red())
      << "the circle tints the map towards the link colour";
  tree.window.save("home");
}

// With the service out of reach the cards say they could not load, never that the data is empty;
// the next return to home loads again.
TEST_F(HomeTabTest, CardsWhoseLoadFailedSaySoAndTheNextReturnLoadsAgain) {
  signIn();
  ASSERT_TRUE(pumpEventsUntil([&] { return summary("groceries") == "2 of 3 to buy"; }));
  for (const char* path : {"/budget/summary", "/events", "/groceries", "/transactions"}) {
    tree.service.failNext("GET", path, 1, 503, R"({"error":"The service is not running."})");
  }
  tree.window.key(Qt::Key_1, Qt::ControlModifier);
  ASSERT_TRUE(pumpEventsUntil([&] { return summary("groceries") == "Couldn't load the list"; }))
      << summary("groceries").toStdString();
  EXPECT_EQ(summary("budget"), "Couldn't load the budget");
  // The calendar service reads a refused list of coming events as an empty one; only a service out
  // of reach fails it (the dashboard's own tests cover that).
  tree.window.save("home-service-stopped");

  tree.window.key(Qt::Key_1, Qt::ControlModifier);
  ASSERT_TRUE(pumpEventsUntil([&] { return summary("groceries") == "2 of 3 to buy"; }));
  EXPECT_NE(summary("budget"), "Couldn't load the budget");
}

TEST_F(HomeTabTest, APlaceAddedThroughThePickerReachesTheServiceAndTheMap) {
  signIn();
  ASSERT_TRUE(pumpEventsUntil([&] { return mapShows(3, 1); }));
  openAccount();
  tree.window.save("settings");
  tree.window.click(tree.window.findVisible("settings.places"));
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* places = tree.window.findVisible("places");
    return places != nullptr && !places->findChildren<TamselListRow*>().empty();
  }));
  tree.window.save("places");

  tree.window.click(tree.window.findVisible("places.add"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("placePicker") != nullptr; }));
  auto* search = tree.window.findVisible<QLineEdit>("place.search");
  tree.window.type(search, "48.8566, 2.3522");
  tree.window.key(Qt::Key_Return);
  auto* pickerMap = tree.window.findVisible<MapView>("place.map");
  ASSERT_TRUE(pumpEventsUntil([&] {
    const GeoCoordinate c = pickerMap->centerCoordinate();
    return std::abs(c.latitude - 48.8566) < 1e-4 && std::abs(c.longitude - 2.3522) < 1e-4;
  }));
  auto* radius = tree.window.findVisible<TamselSegmentedControl>("place.radius");
  QTest::mouseClick(radius, Qt::LeftButton, Qt::NoModifier, QPoint(radius->width() * 5 / 6, radius->height() / 2));
  pumpEvents();
  EXPECT_EQ(radius->selection(), 2);
  ASSERT_EQ(pickerMap->circles().size(), 1u);
  EXPECT_EQ(pickerMap->circles().front().radiusMeters, 500);
  tree.window.save("place-picker");

  tree.window.click(tree.window.findVisible("nav.save"));
  ASSERT_TRUE(pumpEventsUntil([&] { return sent(tree, "POST /places"); }));
  EXPECT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("placePicker") == nullptr; }))
      << "the picker closes once the service kept the place";
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* places = tree.window.findVisible("places");
    return places != nullptr && places->findChildren<TamselListRow*>().size() == 2;
  }));

  // Back to the home tab: the new place is on its map, with a circle of 500 m.
  tree.window.click(static_cast<TamselNavScreen*>(tree.page())->bar()->backButton());
  tree.window.click(static_cast<TamselNavScreen*>(tree.page())->bar()->backButton());
  ASSERT_EQ(tree.page(), nullptr);
  ASSERT_TRUE(pumpEventsUntil([&] { return mapShows(4, 2); }));
  const auto& circles = familyMap()->map()->circles();
  EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [](const MapCircle& c) {
    return c.radiusMeters == 500 && std::abs(c.center.latitude - 48.8566) < 1e-4;
  }));
  tree.window.save("home-new-place");
}

TEST_F(HomeTabTest, TheOwnerRenamesTheHouseholdAndTheInvitePageCopiesItsLink) {
  signIn();
  openAccount();
  tree.window.click(tree.window.findVisible("settings.household"));
  auto* name = tree.window.findVisible<QLineEdit>("household.name");
  ASSERT_TRUE(pumpEventsUntil([&] { return name->text() == "Ana's household"; }));
  tree.window.save("household");

  name->clear();
  tree.window.type(name, "The Sandersons");
  tree.window.click(tree.window.findVisible("household.rename"));
  ASSERT_TRUE(pumpEventsUntil([&] { return sent(tree, "PATCH /household"); }));
  pumpEventsUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(name->text(), "The Sandersons");

  tree.window.click(tree.window.findVisible("household.invitesomeone"));
  TamselLabel* code = inviteCode();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(tree.window.findVisible("invite.copied"), nullptr) << "nothing copied yet";
  // Each copy says so, on the page and to a reader, the second as well as the first.
  ListeningReader reader;
  auto copiedSaid = [&] {
    const std::vector<QString> spoken = reader.spoken();
    return std::count(spoken.begin(), spoken.end(), QStringLiteral("Copied"));
  };
  tree.window.click(tree.window.findVisible("invite.copyLink"));
  const QString link = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(link.endsWith(code->text())) << link.toStdString();
  auto* copied = tree.window.findVisible<TamselLabel>("invite.copied");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), "Copied");
  EXPECT_TRUE(pumpEventsUntil([&] { return copiedSaid() == 1; }));
  tree.window.click(tree.window.findVisible("invite.copyCode"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), code->text());
  EXPECT_TRUE(pumpEventsUntil([&] { return copiedSaid() == 2; }));
  tree.window.save("invite");
}

TEST_F(HomeTabTest, JoiningWithACodeBringsAFreshMain) {
  const std::string lee = tree.service.addUser("lee@example.com", ScreenTree::kPassword, "Lee");
  // Ana makes the code on her invite page.
  signIn();
  openAccount();
  tree.window.click(tree.window.findVisible("settings.household"));
  tree.window.click(tree.window.findVisible("household.invitesomeone"));
  TamselLabel* codeLabel = inviteCode();
  ASSERT_NE(codeLabel, nullptr);
  const QString code = codeLabel->text();
  // Ana shares the link the page copies; Lee pastes it whole into his join field.
  tree.window.click(tree.window.findVisible("invite.copyLink"));
  const QString link = QGuiApplication::clipboard()->text();
  ASSERT_TRUE(link.endsWith(code)) << link.toStdString();
  tree.window.click(static_cast<TamselNavScreen*>(tree.page())->bar()->backButton());
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("invite") == nullptr; }));
  tree.window.click(static_cast<TamselNavScreen*>(tree.page())->bar()->backButton());
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("settings.signout") != nullptr; }));
  tree.window.click(tree.window.findVisible("settings.signout"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.onLanding(); }));

  // Lee joins with it.
  tree.logIn("lee@example.com", ScreenTree::kPassword);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.highlightedTab() == "tab.home"; }));
  QPointer<QWidget> firstMain = tree.window.findVisible("main");
  openAccount();
  tree.window.click(tree.window.findVisible("settings.household"));
  tree.window.click(tree.window.findVisible("household.joinafamily"));
  auto* field = tree.window.findVisible<QLineEdit>("join.code");
  ASSERT_NE(field, nullptr);
  tree.window.type(field, "nonsense");
  tree.window.click(tree.window.findVisible("nav.join"));
  auto* error = tree.window.find<TamselLabel>("join.error");
  ASSERT_NE(error, nullptr);
  ASSERT_TRUE(pumpEventsUntil([&] { return error->isVisible(); }));
  EXPECT_EQ(field->text(), "nonsense") << "the typed code survives the render";
  tree.window.save("join-refused");

  // Lee's own household now holds a list, which joining would delete: he is asked first.
  tree.service.addGrocery(lee, "Tea");
  field->clear();
  tree.window.type(field, link);
  ListeningReader reader;
  tree.window.click(tree.window.findVisible("nav.join"));
  auto question = [&] { return tree.window.widget()->findChild<TamselAlert*>("join.discardQuestion"); };
  ASSERT_TRUE(pumpEventsUntil([&] { return question() != nullptr && question()->isVisible(); }));
  EXPECT_NE(question()->informativeText().indexOf("1 grocery item"), -1) << question()->informativeText().toStdString();
  EXPECT_EQ(tree.requestCount("POST /household/invitations/check"), 2u) << "each code is checked first";
  EXPECT_EQ(tree.requestCount("POST /household/invitations/accept"), 0u) << "nothing joined before the answer";
  question()->button("Delete and Join")->accessiblePress();
  ASSERT_TRUE(pumpEventsUntil([&] {
    QWidget* main = tree.window.findVisible("main");
    return main != nullptr && main != firstMain.data() && tree.highlightedTab() == "tab.home";
  }));
  EXPECT_EQ(tree.page(), nullptr);
  // The join page went with the old shell: a reader hears what happened, and the keyboard is on a
  // named control of the new one.
  EXPECT_TRUE(pumpEventsUntil([&] {
    const std::vector<QString> spoken = reader.spoken();
    return std::find(spoken.begin(), spoken.end(), RootViewHolder::kHouseholdChanged) != spoken.end();
  }));
  // The question was a window of its own; once it closed, the offscreen platform makes no window
  // active again, so the keyboard's place is read from the window itself.
  QWidget* focus = tree.window.widget()->window()->focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->isVisible());
  EXPECT_TRUE(tree.window.findVisible("main")->isAncestorOf(focus));
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* count = tree.window.findVisible<TamselLabel>("home.household.count");
    return count != nullptr && count->text() == "4 in your household";
  })) << "Lee now counts Ana, Sam, Noor and himself";
  EXPECT_TRUE(pumpEventsUntil([&] { return mapShows(3, 1); })) << "and the household's place";
  tree.window.save("home-after-join");
}

}  // namespace
}  // namespace pelmora::testing
