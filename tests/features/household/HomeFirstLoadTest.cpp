#include "features/household/home/HomeBuilder.h"
#include "tests/features/household/PagesFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace pelmora::testing {
namespace {

// The host holds its window back until home says its first dashboard load is on the view.
class HomeFirstLoadTest : public HomeFixture {
 protected:
  std::shared_ptr<HomeInteractable> home() const {
    return std::dynamic_pointer_cast<HomeInteractable>(router->interactable());
  }
  void ask() {
    home()->whenFirstLoadPresented([this] {
      ++told;
      budgetWhenTold = shown().budgetSummary;
    });
  }

  int told = 0;
  std::optional<std::string> budgetWhenTold;
};

TEST_F(HomeFirstLoadTest, ToldOnceTheLastAnswerIsPresentedWhateverTheAnswersWere) {
  transport().respond(500, R"({"error":"down"})");
  transport().failTransport();
  transport().respond(200, "[]");
  auto transactions = transport().hold();
  mountHome({});
  ask();
  EXPECT_EQ(told, 0) << "three of four answered";

  transport().respond(404);  // the household, for the family card
  transactions->resolve(HttpResponse(200, {}, "[]"));
  settle();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(budgetWhenTold, "Couldn't load the budget") << "the view already holds the load";

  // A reload presents again and tells nobody; someone asking afterwards is told at once.
  for (int i = 0; i < 4; ++i) transport().respond(200, "[]");
  transport().respond(404);
  home()->popToRoot();
  settle();
  EXPECT_EQ(told, 1);
  ask();
  EXPECT_EQ(told, 2);
}

TEST_F(HomeFirstLoadTest, AHomeGoneBeforeItsLoadTellsNobody) {
  auto summary = transport().hold();
  mountHome({});
  ask();
  unmount(*router);
  router.reset();
  summary->resolve(HttpResponse(200, {}, "{}"));
  settle();
  EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace pelmora::testing
