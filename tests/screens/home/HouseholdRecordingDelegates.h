#pragma once

// Delegates of the home tab's pages that write down what a view holder sent them.

#include "features/household/home/HomeContracts.h"
#include "features/household/household/HouseholdContracts.h"
#include "features/household/invite/FamilyInviteContracts.h"
#include "features/household/join/JoinFamilyContracts.h"
#include "features/household/places/ManagePlacesContracts.h"
#include "features/household/settings/SettingsContracts.h"
#include "tests/screens/RecordingDelegates.h"

#include <string>

namespace pelmora::testing {

// Of the two place callbacks, didCreatePlace keeps only the name and didUpdatePlace only the id.
// Address, coordinates and radius are dropped here, so two creates that differ only in position
// record the same line.
class RecordingHomeDelegate final : public HomeViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didTapAccount() override { add("didTapAccount"); }
  void didCloseSettings() override { add("didCloseSettings"); }
  void didTapOpenDetail() override { add("didTapOpenDetail"); }
  void didCloseDetail() override { add("didCloseDetail"); }
  void didTapMapPeek() override { add("didTapMapPeek"); }
  void didTapCollapseMap() override { add("didTapCollapseMap"); }
  void didCloseLocationMap() override { add("didCloseLocationMap"); }
  void enableLocation() override { add("enableLocation"); }
  void didTapCenterOnMe() override { add("didTapCenterOnMe"); }
  void didTapFitAll() override { add("didTapFitAll"); }
  void didTapOpenSystemSettings() override { add("didTapOpenSystemSettings"); }
  void didTapMember(const std::string& id) override { add("didTapMember " + id); }
  void didClearTrail() override { add("didClearTrail"); }
  void didTapTryAgainMap() override { add("didTapTryAgainMap"); }
  void didRequestAddPlace() override { add("didRequestAddPlace"); }
  // Only the name reaches the record. A test that must see the coordinates has to use
  // RecordingPlacesDelegate instead.
  void didCreatePlace(const std::string& name, const std::optional<std::string>&, double, double,
                      std::int32_t) override {
    add("didCreatePlace " + name);
  }
  // The record holds the place id, not the new name, so a rename of a place looks the same as a
  // move.
  void didUpdatePlace(const std::string& id, const std::string&, const std::optional<std::string>&, double, double,
                      std::int32_t) override {
    add("didUpdatePlace " + id);
  }
  void didDeletePlace(const std::string& id) override { add("didDeletePlace " + id); }
};

// Every callback here takes no arguments, so each record is the bare method name.
class RecordingSettingsDelegate final : public SettingsViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didTapBack() override { add("didTapBack"); }
  void didTapHousehold() override { add("didTapHousehold"); }
  void didCloseHousehold() override { add("didCloseHousehold"); }
  void didTapPlaces() override { add("didTapPlaces"); }
  void didClosePlaces() override { add("didClosePlaces"); }
  void didTapSignOut() override { add("didTapSignOut"); }
  void didConfirmDeleteAccount() override { add("didConfirmDeleteAccount"); }
  void didTapSimulateCrash() override { add("didTapSimulateCrash"); }
};

// Only rename and member removal carry a value. The rest record their name alone.
class RecordingHouseholdDelegate final : public HouseholdViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didTapBack() override { add("didTapBack"); }
  void didTapInvite() override { add("didTapInvite"); }
  void didTapJoin() override { add("didTapJoin"); }
  // The new name follows one space, so renaming to "Smiths" records "didRename Smiths".
  void didRename(const std::string& name) override { add("didRename " + name); }
  void didRemoveMember(const std::string& id) override { add("didRemoveMember " + id); }
  void didTapLeave() override { add("didTapLeave"); }
  void didTapRetry() override { add("didTapRetry"); }
};

// Delegate for the join-family page, recording each code submitted and whether the join was
// confirmed or declined.
class RecordingJoinDelegate final : public JoinFamilyViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  // The brackets keep edge spaces and an empty code visible: " 12 " records "didSubmitCode [ 12 ]"
  // and an empty code records "didSubmitCode []".
  void didSubmitCode(const std::string& code) override { add("didSubmitCode [" + code + "]"); }
  void didTapCancel() override { add("didTapCancel"); }
  void didConfirmJoin() override { add("didConfirmJoin"); }
  void didDeclineJoin() override { add("didDeclineJoin"); }
};

// Unlike the home delegate, this one records a created place in full, so a test can check what the
// places form built.
class RecordingPlacesDelegate final : public ManagePlacesViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didTapBack() override { add("didTapBack"); }
  void didRequestAddPlace() override { add("didRequestAddPlace"); }
  // Fields are joined with " | ", and a missing address prints as "-". For a double,
  // std::to_string prints six decimals, so a latitude of 48.85 appears as "48.850000".
  void didCreatePlace(const PlaceDraft& place) override {
    add("didCreatePlace " + place.name + " | " + place.address.value_or("-") + " | " + std::to_string(place.latitude) +
        " " + std::to_string(place.longitude) + " | " + std::to_string(place.radiusMeters));
  }
  // The draft is ignored, so only the id of the updated place is checked.
  void didUpdatePlace(const std::string& id, const PlaceDraft&) override { add("didUpdatePlace " + id); }
  void didDeletePlace(const std::string& id) override { add("didDeletePlace " + id); }
  void didTapTryAgain() override { add("didTapTryAgain"); }
};

}  // namespace pelmora::testing
