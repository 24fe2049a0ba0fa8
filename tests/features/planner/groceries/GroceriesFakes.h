/*
 * Fakes shared by the groceries tests. The groceries view factory passes its CallLog to every
 * FakeGroceriesView it creates, and it holds recording factories for the add and edit forms, so a
 * test reaches every form the tab opens through addForms and editForms. Views record their renders
 * and log each show and hide of a form; the form listener logs each finish into a log of its own,
 * so one log can show the order of opening, closing and finishing. describe turns a
 * GroceriesViewModel into one short line, so the tests compare renders as strings.
 */
#pragma once

#include "features/planner/groceries/GroceriesBuilder.h"
#include "tests/features/planner/PlannerTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

class FakeAddGroceryItemView final : public WeakDelegateView<AddGroceryItemView, AddGroceryItemViewDelegate> {
 public:
  // Records every model it is asked to render, in order.
  void renderAddGroceryItem(const AddGroceryItemViewModel& viewModel) override { renders.record(viewModel); }
  Renders<AddGroceryItemViewModel> renders;
};

class FakeEditGroceryItemView final : public WeakDelegateView<EditGroceryItemView, EditGroceryItemViewDelegate> {
 public:
  void renderEditGroceryItem(const EditGroceryItemViewModel& viewModel) override { renders.record(viewModel); }
  Renders<EditGroceryItemViewModel> renders;
};

using FakeAddGroceryItemViewFactory =
    RecordingFactory<AddGroceryItemViewFactory, AddGroceryItemView, FakeAddGroceryItemView>;
using FakeEditGroceryItemViewFactory =
    RecordingFactory<EditGroceryItemViewFactory, EditGroceryItemView, FakeEditGroceryItemView>;

// Logs the show and hide calls of the forms into the shared call log.
class FakeGroceriesView final : public WeakDelegateView<GroceriesView, GroceriesViewDelegate> {
 public:
  // Each view appends to the log it was given, the one its factory holds.
  explicit FakeGroceriesView(CallLog log) : log_(std::move(log)) {}

  void renderGroceries(const GroceriesViewModel& viewModel) override { renders.record(viewModel); }
  void showAddItem(std::shared_ptr<AddGroceryItemViewControllable> child) override {
    // shown keeps the last form shown; the hide calls leave it in place, so it still names that
    // form after it closes.
    shown = std::move(child);
    log_->push_back("showAddItem");
  }
  void hideAddItem() override { log_->push_back("hideAddItem"); }
  void showEditItem(std::shared_ptr<EditGroceryItemViewControllable> child) override {
    shown = std::move(child);
    log_->push_back("showEditItem");
  }
  void hideEditItem() override { log_->push_back("hideEditItem"); }

  Renders<GroceriesViewModel> renders;
  std::shared_ptr<ViewControllable> shown;

 private:
  CallLog log_;
};

class FakeGroceriesViewFactory final : public GroceriesViewFactory {
 public:
  explicit FakeGroceriesViewFactory(CallLog log) : log_(std::move(log)) {}

  std::shared_ptr<GroceriesView> create() override {
    // Every create adds a view, so views.at(0) is the first view the tab asked for.
    views.push_back(std::make_shared<FakeGroceriesView>(log_));
    return views.back();
  }
  // The same form factories are returned on every call, so every form the tab opens is recorded in
  // addForms or editForms.
  std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() override { return addForms; }
  std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() override { return editForms; }

  std::vector<std::shared_ptr<FakeGroceriesView>> views;
  std::shared_ptr<FakeAddGroceryItemViewFactory> addForms = std::make_shared<FakeAddGroceryItemViewFactory>();
  std::shared_ptr<FakeEditGroceryItemViewFactory> editForms = std::make_shared<FakeEditGroceryItemViewFactory>();

 private:
  CallLog log_;
};

class FakeGroceriesDependency final : public GroceriesDependency {
 public:
  // Hands back exactly the factory and API client it was built with.
  FakeGroceriesDependency(std::shared_ptr<GroceriesViewFactory> factory, std::shared_ptr<AuthenticatedApiClient> api)
      : factory_(std::move(factory)), api_(std::move(api)) {}
  std::shared_ptr<GroceriesViewFactory> groceriesViewFactory() const override { return factory_; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api_; }

 private:
  std::shared_ptr<GroceriesViewFactory> factory_;
  std::shared_ptr<AuthenticatedApiClient> api_;
};

// The forms' dependencies straight over a service, for the forms' own tests.
class FakeAddGroceryItemDependency final : public AddGroceryItemDependency {
 public:
  // The service is handed to the form as it is, with no tab in between.
  explicit FakeAddGroceryItemDependency(std::shared_ptr<GroceriesServiceInterface> service)
      : service_(std::move(service)) {}
  std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() const override { return factory; }
  std::shared_ptr<GroceriesServiceInterface> groceriesService() const override { return service_; }

  // Each dependency has its own factory, so a form test inspects factory->views for that form
  // alone.
  std::shared_ptr<FakeAddGroceryItemViewFactory> factory = std::make_shared<FakeAddGroceryItemViewFactory>();

 private:
  std::shared_ptr<GroceriesServiceInterface> service_;
};

class FakeEditGroceryItemDependency final : public EditGroceryItemDependency {
 public:
  explicit FakeEditGroceryItemDependency(std::shared_ptr<GroceriesServiceInterface> service)
      : service_(std::move(service)) {}
  std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() const override { return factory; }
  std::shared_ptr<GroceriesServiceInterface> groceriesService() const override { return service_; }

  std::shared_ptr<FakeEditGroceryItemViewFactory> factory = std::make_shared<FakeEditGroceryItemViewFactory>();

 private:
  std::shared_ptr<GroceriesServiceInterface> service_;
};

// Logs every finish of a form into the shared call log.
class RecordingGroceryFormListener final : public AddGroceryItemListener, public EditGroceryItemListener {
 public:
  explicit RecordingGroceryFormListener(CallLog log) : log_(std::move(log)) {}
  // The interactable argument is ignored; only the order of finishes is logged.
  void didFinishAddItem(std::shared_ptr<AddGroceryItemInteractable>) override { log_->push_back("didFinishAddItem"); }
  void didFinishEditItem(std::shared_ptr<EditGroceryItemInteractable>) override {
    log_->push_back("didFinishEditItem");
  }

 private:
  CallLog log_;
};

// One item as the server lists it.
inline std::string itemJson(const std::string& id, const std::string& name, const std::string& quantity, bool checked) {
  // Values are pasted in with no escaping, so name and quantity must hold no quotes or
  // backslashes. For example ("g-1", "Milk", "2", false) gives
  // {"id":"g-1","name":"Milk","quantity":"2","checked":false}.
  return R"({"id":")" + id + R"(","name":")" + name + R"(","quantity":")" + quantity + R"(","checked":)" +
         (checked ? "true" : "false") + "}";
}

// "[Milk 2 ✓, Eggs]" plus the flags that are set: a short form of a view model for the tables.
inline std::string describe(const GroceriesViewModel& model) {
  std::string text = "[";
  for (std::size_t i = 0; i < model.items.size(); ++i) {
    const GroceryRow& row = model.items[i];
    if (i > 0) text += ", ";
    text += row.name;
    // An empty quantity adds nothing, so an item with none shows as its name alone, as "Eggs ✓"
    // does in kShown.
    if (!row.quantityLabel.empty()) text += " " + row.quantityLabel;
    if (row.checked) text += " ✓";
  }
  text += "]";
  // The flags always follow the items in one fixed order: loading, refreshing, then error and
  // notice when their optionals are set.
  if (model.isLoading) text += " loading";
  if (model.isRefreshing) text += " refreshing";
  if (model.errorMessage) text += " error=" + *model.errorMessage;
  if (model.notice) text += " notice=" + *model.notice;
  return text;
}

inline std::vector<std::string> describe(const std::vector<GroceriesViewModel>& models) {
  std::vector<std::string> lines;
  // One line per render, in render order, so a whole sequence compares as one vector.
  for (const GroceriesViewModel& model : models) lines.push_back(describe(model));
  return lines;
}

}  // namespace pelmora::testing
