// A double click on a control of a list row whose first click takes the row's entry away (a place
// deleted, a member removed, an item gone): the list shows the next entry in the same row, with
// the same controls under the pointer, and the second press acts on nothing. Real mouse events
// through the window, in the order the mouse sends them; between the presses the page renders the
// shorter list, as the service's answer makes it.

#include "desktop/screens/groceries/GroceriesScreen.h"
#include "desktop/screens/groceries/GroceryRowView.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/home/ManagePlacesViewHolder.h"
#include "tests/kit/DoubleClickSupport.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/screens/home/HouseholdRecordingDelegates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

using Ids = std::vector<std::string>;

// A page whose list rows carry a control, shown in a window of its own.
class RowPage {
 public:
  virtual ~RowPage() = default;
  // Renders the page with one row for each id.
  virtual void show(const Ids& ids) = 0;
  // The control of the row showing `id`.
  virtual QWidget* control(const std::string& id) const = 0;
  // The entries the rows' controls acted on, in order.
  virtual Ids acted() const = 0;
};

// The ids of the calls that begin with `prefix`.
Ids callsOf(const Calls& calls, const std::string& prefix) {
  Ids ids;
  for (const std::string& call : calls.calls) {
    if (call.rfind(prefix, 0) == 0) ids.push_back(call.substr(prefix.size()));
  }
  return ids;
}

// A page of a view holder whose rows' controls are found by name (`controlPrefix` and the id) and
// tell its delegate (calls that begin with `callPrefix`).
template <class Holder, class Delegate>
class HolderPage : public RowPage {
 public:
  HolderPage(ScreenWindow& window, std::string controlPrefix, std::string callPrefix)
      : window_(window),
        shown_(showWithDelegate<Holder, Delegate>(window)),
        controlPrefix_(std::move(controlPrefix)),
        callPrefix_(std::move(callPrefix)) {}
  QWidget* control(const std::string& id) const override {
    return window_.findVisible(QString::fromStdString(controlPrefix_ + id));
  }
  Ids acted() const override { return callsOf(*shown_.delegate, callPrefix_); }

 protected:
  Holder& holder() const { return *shown_.holder; }

 private:
  ScreenWindow& window_;
  ShownHolder<Holder, Delegate> shown_;
  std::string controlPrefix_;
  std::string callPrefix_;
};

class PlacesPage final : public HolderPage<ManagePlacesViewHolder, RecordingPlacesDelegate> {
 public:
  explicit PlacesPage(ScreenWindow& window) : HolderPage(window, "places.delete.", "didDeletePlace ") {}
  void show(const Ids& ids) override {
    ManagePlacesViewModel model;
    for (const std::string& id : ids) model.places.push_back(PlaceRow{id, "Place " + id, std::nullopt, 100, 1, 2});
    holder().renderManagePlaces(model);
  }
};

class HouseholdPage final : public HolderPage<HouseholdViewHolder, RecordingHouseholdDelegate> {
 public:
  explicit HouseholdPage(ScreenWindow& window) : HolderPage(window, "household.remove.", "didRemoveMember ") {}
  // The owner (you) first, then a member for each id.
  void show(const Ids& ids) override {
    HouseholdViewModel model{"The Sandersons", {{"owner", "Ana", "Owner", true, true}}, true, true, false,
                             std::nullopt};
    for (const std::string& id : ids) model.members.push_back(HouseholdMemberRow{id, "Member " + id, "Member"});
    holder().renderHousehold(model);
  }
};

// The grocery list; `box` picks the row's check box (which checks the item), else the row itself
// (which opens it).
class GroceriesPage final : public RowPage {
 public:
  GroceriesPage(ScreenWindow& window, bool box)
      : box_(box),
        screen_(new GroceriesScreen(
            {}, [this](const std::string& id) { toggled_.push_back(id); },
            [this](const std::string& id) { opened_.push_back(id); }, {})) {
    window.adopt(screen_);
  }
  void show(const Ids& ids) override { show(ids, {}); }
  // `checked`: the ids shown checked.
  void show(const Ids& ids, const Ids& checked) {
    GroceriesViewModel model;
    for (const std::string& id : ids) {
      const bool isChecked = std::find(checked.begin(), checked.end(), id) != checked.end();
      model.items.push_back(GroceryRow{id, "Item " + id, "", isChecked});
    }
    screen_->render(model);
  }
  QWidget* control(const std::string& id) const override {
    for (GroceryRowView* row : screen_->rowViews()) {
      if (row->row().id == id) return box_ ? static_cast<QWidget*>(row->checkbox()) : row;
    }
    return nullptr;
  }
  Ids acted() const override { return box_ ? toggled_ : opened_; }

 private:
  bool box_;
  GroceriesScreen* screen_;
  Ids toggled_;
  Ids opened_;
};

struct PageCase {
  const char* name;
  std::function<std::unique_ptr<RowPage>(ScreenWindow& window)> make;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class RecycledRowDoubleClickTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(RecycledRowDoubleClickTest, TheRowThatTookTheGoneEntrysPlaceTakesNothingFromTheSecondPress) {
  ScreenWindow window;
  std::unique_ptr<RowPage> page = GetParam().make(window);
  page->show({"a", "b", "c"});
  pumpEvents();
  QWidget* first = page->control("a");
  ASSERT_NE(first, nullptr);
  const QPoint at = first->mapTo(window.widget(), first->rect().center());

  doubleClickAcross(window.widget()->windowHandle(), at, [&] {
    ASSERT_EQ(page->acted(), Ids{"a"}) << "the first click";
    page->show({"b", "c"});
    pumpEvents();
    QWidget* under = window.widget()->childAt(at);
    QWidget* next = page->control("b");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(under == next || next->isAncestorOf(under)) << "the next entry's control is under the pointer";
  });
  pumpEvents();
  EXPECT_EQ(page->acted(), Ids{"a"}) << "the second press acted on the entry that took the row";

  // A click of its own on the next entry counts.
  QTest::mouseClick(window.widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  pumpEvents();
  EXPECT_EQ(page->acted(), (Ids{"a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RecycledRowDoubleClickTest,
    ::testing::Values(
        PageCase{"placesDelete",
                 [](ScreenWindow& w) -> std::unique_ptr<RowPage> { return std::make_unique<PlacesPage>(w); }},
        PageCase{"householdRemove",
                 [](ScreenWindow& w) -> std::unique_ptr<RowPage> { return std::make_unique<HouseholdPage>(w); }},
        PageCase{"groceryBox",
                 [](ScreenWindow& w) -> std::unique_ptr<RowPage> { return std::make_unique<GroceriesPage>(w, true); }},
        PageCase{
            "groceryRow",
            [](ScreenWindow& w) -> std::unique_ptr<RowPage> { return std::make_unique<GroceriesPage>(w, false); }}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// The item stays in its row, checked now: both presses of a double click on its box count, so it
// is checked and cleared again, as two clicks would.
TEST(GroceryBoxDoubleClickTest, BothPressesOnAnItemThatStaysCount) {
  ScreenWindow window;
  GroceriesPage page(window, true);
  page.show({"a", "b"});
  pumpEvents();
  QWidget* box = page.control("a");
  ASSERT_NE(box, nullptr);
  const QPoint at = box->mapTo(window.widget(), box->rect().center());
  doubleClickAcross(window.widget()->windowHandle(), at, [&] {
    ASSERT_EQ(page.acted(), Ids{"a"});
    page.show({"a", "b"}, {"a"});
    pumpEvents();
  });
  pumpEvents();
  EXPECT_EQ(page.acted(), (Ids{"a", "a"}));
}

}  // namespace
}  // namespace pelmora::testing
