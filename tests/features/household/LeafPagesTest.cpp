/*
 * Tests two leaf pages: the sample detail page, which renders fixed text once active and reports
 * back taps to its listener, and the location map page, which renders the household's members and
 * places from the location service. Each fixture inherits both the page fixture and the page's
 * dependency interface, so the test object itself serves the factories and services. The builder
 * receives it through an aliasing shared_ptr with an empty owner, so nothing is freed through it.
 * Rendering is checked through the fake views' render records and polling through the fixture's
 * fake clock.
 */
#include "features/household/locationmap/LocationMapBuilder.h"
#include "features/household/sampledetail/SampleDetailBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/PagesFakes.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// Counts didRequestClose calls and ignores which interactable sent them.
class CountingDetailListener final : public SampleDetailListener {
 public:
  void didRequestClose(SampleDetailInteractable&) override { ++closes; }
  int closes = 0;
};

class SampleDetailTest : public PagesTest, public SampleDetailDependency {
 protected:
  std::shared_ptr<SampleDetailViewFactory> sampleDetailViewFactory() const override { return views; }
  std::shared_ptr<SampleDetailRouting> build(std::weak_ptr<SampleDetailListener> to) {
    // The aliasing constructor pairs an empty owner with this, so the builder points at the
    // fixture without owning it; the fixture must outlive the router.
    return SampleDetailBuilder({std::shared_ptr<void>(), this}).build(std::move(to));
  }

  std::shared_ptr<FakeSampleDetailViewFactory> views = std::make_shared<FakeSampleDetailViewFactory>(log);
  std::shared_ptr<CountingDetailListener> listener = std::make_shared<CountingDetailListener>();
};

TEST_F(SampleDetailTest, RendersTheFixedPageOnlyOnceActive) {
  auto router = build(listener);
  FakeSampleDetailView& view = lastView(views);
  // Building alone does not render; mounting takes the count from zero to one.
  EXPECT_TRUE(view.renders.empty());

  mount(*router);
  ASSERT_EQ(view.renders.count(), 1u);
  EXPECT_EQ(view.renders.last().title, "Sample Detail");
  EXPECT_EQ(view.renders.last().body,
            "This screen was pushed as a child RIB of Home, through the router. The glossy blue toolbar and flat "
            "Tamsel-style buttons above are the fully-custom chrome \u2014 no iOS glass.");

  view.tapBack();
  EXPECT_EQ(listener->closes, 1);
  unmount(*router);
}

TEST_F(SampleDetailTest, BackWithoutAListenerDoesNothing) {
  // An empty weak_ptr means no listener, and back must then do nothing.
  auto router = build({});
  mount(*router);
  lastView(views).tapBack();
  EXPECT_EQ(listener->closes, 0);
  unmount(*router);
}

class LocationMapTest : public PagesTest, public LocationMapDependency {
 protected:
  std::shared_ptr<LocationMapViewFactory> locationMapViewFactory() const override { return views; }
  std::shared_ptr<LocationServiceInterface> locationService() const override { return PagesTest::location; }

  std::shared_ptr<FakeLocationMapViewFactory> views = std::make_shared<FakeLocationMapViewFactory>(log);
  // Built in the member initializer with no listener, before any test body runs; the cast names
  // the dependency base the builder receives.
  std::shared_ptr<LocationMapRouting> router =
      LocationMapBuilder({std::shared_ptr<void>(), static_cast<LocationMapDependency*>(this)}).build({});
};

TEST_F(LocationMapTest, AsksForAccessAndTracksBeforeRenderingEveryHousehold) {
  const std::vector<HouseholdMember> members = {HouseholdMember("u2", "Sam", "S", 1, 2, "")};
  const std::vector<Place> places = {Place("p1", "Home", std::nullopt, 1, 2, 100)};
  // Three answers are queued per poll: members, then places, then an empty list.
  locationTransport().respond(200, membersAnswer(members)).respond(200, placesAnswer(places)).respond(200, "[]");
  // Clearing the record drops calls made while building, so only those made by mounting are
  // compared.
  controller->calls.clear();

  mount(*router);
  settle();
  FakeLocationMapView& view = lastView(views);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"requestAuthorization", "startUpdating"}));
  ASSERT_FALSE(view.renders.empty());
  EXPECT_EQ(view.renders.last(), (LocationMapViewModel{members, places, {}}));

  // The next poll's members reach the page; once the unit is detached nothing more is rendered.
  const std::vector<HouseholdMember> moved = {HouseholdMember("u2", "Sam", "S", 3, 4, "")};
  locationTransport().respond(200, membersAnswer(moved)).respond(200, placesAnswer(places)).respond(200, "[]");
  // One poll period on the fake clock triggers the next poll, which takes the three queued
  // answers.
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_EQ(view.renders.last().members, moved);
  unmount(*router);
  const std::size_t before = view.renders.count();
  locationTransport().respond(200, membersAnswer(members)).respond(200, "[]").respond(200, "[]");
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  // A poll after detaching has answers to succeed with, yet the render count stays where it was.
  EXPECT_EQ(view.renders.count(), before);
}

TEST_F(LocationMapTest, EqualHouseholdsRenderEachTime) {
  // The presenter is reached through the view's delegate so presentHousehold can be called
  // directly, without the service.
  auto presenter = std::dynamic_pointer_cast<LocationMapViewDelegate>(lastView(views).delegate());
  auto& presentable = dynamic_cast<LocationMapPresentable&>(*presenter);
  presentable.presentHousehold(Household());
  presentable.presentHousehold(Household());
  // Two equal households give two renders, so the presenter does not skip repeats.
  EXPECT_EQ(lastView(views).renders.count(), 2u);
}

}  // namespace
}  // namespace pelmora::testing
