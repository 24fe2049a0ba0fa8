#include "features/household/places/ManagePlacesBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/PagesFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelmora::testing {
namespace {

const Place kHome("p1", "Home", std::string("1 Main St"), 1.5, 2.5, 120);
const Place kGym("p2", "Gym", std::nullopt, 3, 4, 80);

class CountingPlacesListener final : public ManagePlacesListener {
 public:
  void didRequestClose(ManagePlacesInteractable&) override { ++closes; }
  int closes = 0;
};

class PlacesTest : public PagesTest, public ManagePlacesDependency {
 protected:
  std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() const override { return views; }
  std::shared_ptr<LocationServiceInterface> locationService() const override { return PagesTest::location; }

  void mountPage() {
    router = ManagePlacesBuilder({std::shared_ptr<void>(), static_cast<ManagePlacesDependency*>(this)}).build(listener);
    mount(*router);
    settle();
  }
  void TearDown() override {
    if (router) unmount(*router);
  }
  FakeManagePlacesView& view() { return lastView(views); }
  static ManagePlacesViewModel page(std::vector<Place> places, bool loading = false, std::int64_t signal = 0) {
    ManagePlacesViewModel model;
    for (const Place& p : places) {
      model.places.push_back(PlaceRow{p.id, p.name, p.address, p.radiusMeters, p.latitude, p.longitude});
    }
    model.isLoading = loading;
    model.beginAddPlaceSignal = signal;
    return model;
  }

  std::shared_ptr<FakeManagePlacesViewFactory> views = std::make_shared<FakeManagePlacesViewFactory>(log);
  std::shared_ptr<CountingPlacesListener> listener = std::make_shared<CountingPlacesListener>();
  std::shared_ptr<ManagePlacesRouting> router;
};

TEST_F(PlacesTest, ShowsLoadingThenTheHeldListThenTheReload) {
  auto reload = locationTransport().hold();
  mountPage();
  EXPECT_EQ(locationTransport().request(0).url, locationApi.url("/places"));
  EXPECT_EQ(view().renders.all(), (std::vector<ManagePlacesViewModel>{page({}, true), page({})}));

  reload->resolve(HttpResponse(200, {}, placesAnswer({kGym, kHome})));
  settle();
  EXPECT_EQ(view().renders.last(), page({kGym, kHome}));
  EXPECT_FALSE(view().renders.last().places[0].address);
  EXPECT_EQ(view().renders.count(), 3u);
}

TEST_F(PlacesTest, AReloadOfTheSameListRendersNothingMore) {
  locationTransport().respond(200, placesAnswer({kHome}));
  runMain(location->refreshPlaces());
  locationTransport().respond(200, placesAnswer({kHome}));
  mountPage();
  EXPECT_EQ(view().renders.all(), (std::vector<ManagePlacesViewModel>{page({}, true), page({kHome})}));
}

TEST_F(PlacesTest, AddRaisesTheSignalOnceATime) {
  locationTransport().respond(200, "[]");
  mountPage();
  for (int i = 0; i < 3; ++i) view().requestAdd();
  const auto& all = view().renders.all();
  ASSERT_EQ(all.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(all[static_cast<std::size_t>(2 + i)], page({}, false, i + 1));
}

TEST_F(PlacesTest, EditsGoToTheServiceAndTheReloadBringsTheList) {
  locationTransport().respond(200, "[]");
  mountPage();
  const std::size_t before = view().renders.count();

  locationTransport().respond(201).respond(200, placesAnswer({kHome}));
  view().create(kHome);
  settle();
  EXPECT_EQ(locationTransport().request(1).method, HttpMethod::Post);
  EXPECT_EQ(locationTransport().request(1).body,
            R"({"name":"Home","address":"1 Main St","latitude":1.5,"longitude":2.5,"radiusMeters":120})");
  // The new list, then word that the place was kept (the picker closes on it).
  ManagePlacesViewModel saved = page({kHome});
  saved.placeSavedSignal = 1;
  EXPECT_EQ(view().renders.last(), saved);
  EXPECT_EQ(view().renders.count(), before + 2);

  Place moved = kHome;
  moved.radiusMeters = 300;
  locationTransport().respond(200).respond(200, placesAnswer({moved}));
  view().update(moved);
  settle();
  EXPECT_EQ(locationTransport().request(3).method, HttpMethod::Patch);
  EXPECT_EQ(locationTransport().request(3).url, locationApi.url("/places/p1"));
  EXPECT_EQ(view().renders.last().places, page({moved}).places);
  EXPECT_EQ(view().renders.last().errorMessage, std::nullopt);
}

// A refused new place is never shown as saved: the picker is told why and stays. A refused change
// or deletion is told on the page. Saving again takes the refusal away; the next list still comes.
TEST_F(PlacesTest, ARefusedEditIsToldAndNeverShownAsSaved) {
  locationTransport().respond(200, placesAnswer({kHome}));
  mountPage();
  locationTransport().failTransport();
  view().create(kGym);
  settle();
  EXPECT_EQ(locationTransport().requestCount(), 2u);
  EXPECT_TRUE(view().renders.last().pickerErrorMessage.has_value());
  EXPECT_EQ(view().renders.last().placeSavedSignal, 0);

  const std::string full = R"({"error":"A household can keep at most 1000 places. Delete one you no longer need."})";
  locationTransport().respond(422, full).respond(200, placesAnswer({kHome}));
  view().create(kGym);
  settle();
  EXPECT_EQ(view().renders.last().pickerErrorMessage,
            "A household can keep at most 1000 places. Delete one you no longer need.");
  EXPECT_EQ(view().renders.last().placeSavedSignal, 0);
  EXPECT_EQ(view().renders.last().places, page({kHome}).places);

  auto held = locationTransport().hold();
  view().create(kGym);
  settle();
  EXPECT_EQ(view().renders.last().pickerErrorMessage, std::nullopt) << "saving again takes it away";
  view().create(kGym);
  EXPECT_EQ(locationTransport().requestCount(), 5u) << "one new place at a time";
  locationTransport().respond(200, placesAnswer({kHome, kGym}));
  held->resolve(HttpResponse(201));
  settle();
  EXPECT_EQ(view().renders.last().placeSavedSignal, 1);

  // Another member deleted the place first: it is gone, as asked, and nothing is refused.
  locationTransport().respond(404, R"({"error":"That place no longer exists."})").respond(200, "[]");
  view().remove("p1");
  settle();
  EXPECT_EQ(view().renders.last().errorMessage, std::nullopt);
  EXPECT_EQ(view().renders.last().places, page({}).places);

  locationTransport().respond(403, R"({"error":"Only the owner can delete places."})").respond(200, "[]");
  view().remove("p1");
  settle();
  EXPECT_EQ(view().renders.last().errorMessage, "Only the owner can delete places.");
}

// The page's own load got no answer: it says so rather than showing no places, and no change or
// delete goes out from the copy it could not read (each press says it again). Try again while one
// is on its way sends nothing more; once the places come, the page shows them.
TEST_F(PlacesTest, AFailedLoadIsToldSendsNothingAndTryAgainLoads) {
  const std::string notLoaded = "Your places couldn't be loaded, so nothing here can be changed yet.";
  locationTransport().failTransport();
  mountPage();
  ASSERT_EQ(locationTransport().requestCount(), 1U);
  EXPECT_EQ(view().renders.last().loadFailure, notLoaded);
  const std::int32_t told = view().renders.last().loadFailureTold;

  view().remove("p1");
  view().update(kHome);
  settle();
  EXPECT_EQ(locationTransport().requestCount(), 1U) << "nothing is sent from places never read";
  EXPECT_EQ(view().renders.last().loadFailureTold, told + 2) << "each press says it again";

  auto reload = locationTransport().hold();
  view().tryAgain();
  view().tryAgain();
  settle();
  EXPECT_EQ(locationTransport().requestCount(), 2U) << "one load at a time";
  EXPECT_EQ(view().renders.last().loadFailure, notLoaded) << "told until the places are read";
  reload->resolve(HttpResponse(200, {}, placesAnswer({kHome})));
  settle();
  EXPECT_EQ(view().renders.last().loadFailure, std::nullopt);
  EXPECT_EQ(view().renders.last().places, page({kHome}).places);

  view().tryAgain();
  settle();
  EXPECT_EQ(locationTransport().requestCount(), 2U) << "nothing to try again once loaded";
}

// Another member changed a place since the page showed it. A refused delete or change says what the
// place holds now and what a second press does; the second press names the place as it is now and
// goes through. A refusal for any other reason is told as the service said it.
TEST_F(PlacesTest, AChangedPlaceIsToldAsItIsNowAndAPressAgainGoesThrough) {
  const std::string changed = R"({"error":"Someone changed this place since you opened it."})";
  const Place seen("p1", "Home", std::string("1 Main St"), 1.5, 2.5, 120, 1);
  const Place renamed("p1", "Home (Noor)", std::string("2 Side St"), 1.5, 2.5, 150, 1);
  locationTransport().respond(200, placesAnswer({seen}));
  mountPage();

  struct Press {
    const char* name;
    std::function<void()> press;
    std::string again;
  };
  const Press presses[] = {
      {"delete", [this] { view().remove("p1"); }, "Delete again to delete it anyway."},
      {"save", [this] { view().update(kHome); }, "Save again to keep yours."},
  };
  Place now = renamed;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    ++now.version;
    locationTransport().respond(409, changed).respond(200, placesAnswer({now}));
    p.press();
    settle();
    EXPECT_EQ(view().renders.last().errorMessage,
              "Someone changed this place since you opened it. It now reads \u201cHome (Noor)\u201d, 2 Side St, "
              "within 150 m. " +
                  p.again);
    EXPECT_EQ(view().renders.last().places, page({now}).places);
  }

  const std::size_t sent = locationTransport().requestCount();
  locationTransport().respond(204).respond(200, "[]");
  view().remove("p1");
  settle();
  ASSERT_EQ(locationTransport().requestCount(), sent + 2);
  EXPECT_EQ(locationTransport().request(sent).url,
            locationApi.url("/places/p1?version=" + std::to_string(now.version)));
  EXPECT_EQ(view().renders.last().errorMessage, std::nullopt);
  EXPECT_EQ(view().renders.last().places, page({}).places);
}

// The first picker was closed while its place was on its way, and a second one opened: its Save
// goes out at once, and only its own answer reaches it (the first one's, saved or refused, closes
// nothing and shows nothing).
TEST_F(PlacesTest, ASecondPickersSaveIsSentAndEachPickerHearsOnlyItsOwnAnswer) {
  for (const bool firstKept : {true, false}) {
    SCOPED_TRACE(firstKept ? "the first place kept" : "the first place refused");
    locationTransport().respond(200, "[]");
    mountPage();
    view().requestAdd();
    auto first = locationTransport().hold();
    view().create(kHome);
    settle();
    view().requestAdd();
    auto second = locationTransport().hold();
    view().create(kGym);
    settle();
    const std::size_t sent = locationTransport().requestCount();
    EXPECT_NE(locationTransport().request(sent - 1).body.value_or("").find(R"("name":"Gym")"), std::string::npos)
        << "the second Save is sent";

    locationTransport().respond(200, placesAnswer(firstKept ? std::vector<Place>{kHome} : std::vector<Place>{}));
    first->resolve(firstKept ? HttpResponse(201) : HttpResponse(422, {}, R"({"error":"Too many places."})"));
    settle();
    EXPECT_EQ(view().renders.last().placeSavedSignal, 0);
    EXPECT_EQ(view().renders.last().pickerErrorMessage, std::nullopt);

    locationTransport().respond(200, placesAnswer({kHome, kGym}));
    second->resolve(HttpResponse(201));
    settle();
    EXPECT_EQ(view().renders.last().placeSavedSignal, 1);
    unmount(*router);
    router.reset();
  }
}

TEST_F(PlacesTest, ADeletionIsSentOncePerPlaceAtATime) {
  locationTransport().respond(200, placesAnswer({kHome, kGym}));
  mountPage();
  auto held = locationTransport().hold();
  view().remove("p1");
  view().remove("p1");
  locationTransport().respond(204).respond(200, placesAnswer({kGym}));
  view().remove("p2");
  EXPECT_EQ(locationTransport().requestCount(), 4u);
  EXPECT_EQ(locationTransport().request(1).url, locationApi.url("/places/p1"));
  EXPECT_EQ(locationTransport().request(2).url, locationApi.url("/places/p2"));

  locationTransport().respond(200, "[]");
  held->resolve(HttpResponse(204, {}, ""));
  settle();
  EXPECT_EQ(view().renders.last(), page({}));
  view().tapBack();
  EXPECT_EQ(listener->closes, 1);
}

// Edits queued behind the page's close reach a deactivated unit: they are dropped, not thrown.
TEST_F(PlacesTest, EditsAfterTheCloseAreDropped) {
  locationTransport().respond(200, placesAnswer({kHome}));
  mountPage();
  auto closed = router;
  unmount(*router);
  router.reset();
  const std::size_t requests = locationTransport().requestCount();
  EXPECT_NO_THROW({
    view().create(kGym);
    view().update(kHome);
    view().remove("p1");
  });
  settle();
  EXPECT_EQ(locationTransport().requestCount(), requests);
}

}  // namespace
}  // namespace pelmora::testing
