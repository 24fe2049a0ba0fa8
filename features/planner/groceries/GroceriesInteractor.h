#pragma once

#include "features/planner/groceries/GroceriesContracts.h"
#include "features/planner/util/TabListLoader.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"
#include "services/groceries/GroceriesServiceInterface.h"

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

// The shared shopping list: loads it when active, checks items off at once while the change travels
// to the server, opens the two forms and reloads whenever one closes. A check shows at once as sent,
// not yet kept; the service's answer makes it kept, or takes it back and tells why.
class GroceriesInteractor final : public PresentableInteractor<GroceriesPresentable, GroceriesListener>,
                                  public GroceriesInteractable,
                                  public GroceriesPresentableListener {
 public:
  GroceriesInteractor(std::shared_ptr<GroceriesPresentable> presenter,
                      std::shared_ptr<GroceriesServiceInterface> groceriesService);

  std::shared_ptr<GroceriesRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<GroceriesRouting> router) override { router_ = std::move(router); }

  void addItem() override;
  void editItem(const std::string& id) override;
  void toggleItem(const std::string& id) override;
  void deleteItem(const std::string& id) override;
  void clearCompleted() override;
  void clearAll() override;
  void refresh() override;
  void retry() override;

  void didFinishAddItem(std::shared_ptr<AddGroceryItemInteractable> child) override;
  void didFinishEditItem(std::shared_ptr<EditGroceryItemInteractable> child) override;

 protected:
  void didBecomeActive() override;

 private:
  Task<void> updateTask(GroceryItem changed);
  // Makes the check `checked` on the item `id` as the service holds it now.
  Task<void> checkCurrentTask(std::string id, bool checked, std::exception_ptr refusal);
  // Takes back the check shown for `id` after `failure`, and tells why.
  void takeStored(const GroceryItem& stored);
  void takeBackCheck(const std::string& id, bool checked, const std::exception_ptr& failure);
  // One check of `id` was answered; kept() shows the list with it kept.
  void answered(const std::string& id);
  void kept(const std::string& id);
  std::set<std::string> sendingIds() const;

  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
  std::weak_ptr<GroceriesRouting> router_;
  // The list last shown; items are looked up here by id.
  TabListLoader<GroceryItem, GroceriesPresentable> list_;
  // The checks sent and not yet answered, by item: a second press may go before the first answer.
  std::map<std::string, int> sending_;
};

}  // namespace pelmora
