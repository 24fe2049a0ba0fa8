#include "services/groceries/GroceriesService.h"

#include "platform/json/JsonText.h"
#include "services/api/ApiRequest.h"
#include "services/groceries/GroceryItemDto.h"
#include "services/api/ServiceError.h"
#include "services/api/UrlEncoding.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

using Api = std::shared_ptr<AuthenticatedApiClient>;

std::string itemPath(const std::string& id) { return "/groceries/" + encodePathSegment(id); }

Task<std::vector<GroceryItem>> fetchItems(Api api) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, "/groceries");
  if (response.status != 200) throw failure(*api, response, "Couldn't load your list");
  std::vector<GroceryItem> items;
  for (const GroceryItemDto& dto : readJson<std::vector<GroceryItemDto>>(response.body))
    items.push_back(dto.toDomain());
  co_return items;
}

// Only the status of an add or a clear is read: the caller loads the list again after it. The
// statuses travel by value: the task starts after the caller's expression has ended.
Task<void> change(Api api, HttpMethod method, std::string path, std::optional<std::string> body,
                  std::vector<int> successes, std::string fallback) {
  HttpResponse response = co_await sendTo(api, method, std::move(path), std::move(body));
  if (std::find(successes.begin(), successes.end(), response.status) == successes.end()) {
    throw failure(*api, response, fallback);
  }
}

// The item as the service stored it, with its new state. A body without one (a service that sends
// only the status) yields the item as sent, naming no state: the next change is served as before.
Task<GroceryItem> updateItem(Api api, std::string id, GroceryItem sent, std::string body) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Put, itemPath(id), std::move(body));
  if (response.status != 200) throw failure(*api, response, "Couldn't update the item");
  try {
    co_return readJson<GroceryItemDto>(response.body).toDomain();
  } catch (const std::exception&) {
    sent.version = 0;
    co_return sent;
  }
}

// An item another member deleted first is gone, as the user asked: that delete succeeds.
Task<void> removeItem(Api api, std::string id, std::int64_t seenVersion) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Delete, withSeenVersion(itemPath(id), seenVersion));
  if (response.status == 204 || response.status == 200) co_return;
  ServiceError refused = failure(*api, response, "Couldn't delete the item");
  if (!refused.gone()) throw refused;
}

}  // namespace

GroceriesService::GroceriesService(std::shared_ptr<AuthenticatedApiClient> api) : api_(std::move(api)) {}

Task<std::vector<GroceryItem>> GroceriesService::fetch() { return fetchItems(api_); }

Task<void> GroceriesService::add(std::string name, std::string quantity) {
  std::string body = writeJson(CreateBodyDto{std::move(name), std::move(quantity)});
  return change(api_, HttpMethod::Post, "/groceries", std::move(body), {201, 200}, "Couldn't add the item");
}

Task<GroceryItem> GroceriesService::update(std::string id, std::string name, std::string quantity, bool checked,
                                           std::int64_t seenVersion) {
  std::string body = writeJson(UpdateBodyDto{name, quantity, checked, seenVersion});
  GroceryItem sent(id, std::move(name), std::move(quantity), checked);
  return updateItem(api_, std::move(id), std::move(sent), std::move(body));
}

Task<void> GroceriesService::deleteItem(std::string id, std::int64_t seenVersion) {
  return removeItem(api_, std::move(id), seenVersion);
}

Task<void> GroceriesService::clearCompleted() {
  return change(api_, HttpMethod::Delete, "/groceries/completed", std::nullopt, {204, 200},
                "Couldn't clear completed items");
}

Task<void> GroceriesService::clearAll() {
  return change(api_, HttpMethod::Delete, "/groceries", std::nullopt, {204, 200}, "Couldn't clear the list");
}

}  // namespace pelmora
