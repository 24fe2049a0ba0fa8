#pragma once

#include "features/household/places/ManagePlacesContracts.h"
#include "features/household/util/PlaceEditor.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// Shows every list of places the location service holds and hands each edit to it. The page loads
// the places when it opens; a load that got no answer is told, with a way to try again, and no
// change or delete goes out from the copy the page could not read.
class ManagePlacesInteractor final : public PresentableInteractor<ManagePlacesPresentable, ManagePlacesListener>,
                                     public ManagePlacesInteractable,
                                     public ManagePlacesPresentableListener {
 public:
  ManagePlacesInteractor(std::shared_ptr<ManagePlacesPresentable> presenter,
                         std::shared_ptr<LocationServiceInterface> locationService);

  std::shared_ptr<ManagePlacesRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<ManagePlacesRouting> router) override { router_ = std::move(router); }

  void back() override;
  void requestAddPlace() override;
  void createPlace(const PlaceDraft& place) override;
  void updatePlace(const std::string& placeId, const PlaceDraft& place) override;
  void deletePlace(const std::string& placeId) override;
  void retryLoad() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void load();
  Task<void> loadTask();
  // Says again that nothing was loaded; true when the page's load failed.
  bool toldNotLoaded();
  // Tells a refused change or delete of `placeId`, which named the state `seen`; `again` says what
  // a second press does once the place turns out changed.
  void refused(const std::string& reason, const std::string& placeId, std::int64_t seen, const char* again);
  Task<void> tellRefused(std::string reason, std::string placeId, std::int64_t seen, std::string again);
  // The state of the place `placeId` in the list shown (0 when it is not there).
  std::int64_t seenVersion(const std::string& placeId) const;

  std::shared_ptr<LocationServiceInterface> locationService_;
  PlaceEditor editor_;
  // The places as last shown: an edit names the state of the place the member saw.
  std::vector<Place> shown_;
  std::weak_ptr<ManagePlacesRouting> router_;
  bool loading_ = false;
  // The page's last load got no answer: the page shows no places until a try again reads them.
  bool loadFailed_ = false;
};

}  // namespace pelmora
