#include "features/household/home/HomeContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::listText;
using record_text::numberText;

std::string toString(LocationPermissionState state) {
  switch (state) {
    case LocationPermissionState::PRIMING:
      return "PRIMING";
    case LocationPermissionState::GRANTED:
      return "GRANTED";
    case LocationPermissionState::DENIED:
      return "DENIED";
  }
  return "PRIMING";
}

std::string toString(MapCenterKind kind) { return kind == MapCenterKind::ME ? "ME" : "ALL"; }

std::string MapCenterCommand::toString() const {
  return "MapCenterCommand(id=" + numberText(id) + ", kind=" + pelmora::toString(kind) +
         ", latitude=" + numberText(latitude) + ", longitude=" + numberText(longitude) + ")";
}

std::string MemberTrail::toString() const {
  return "MemberTrail(memberId=" + memberId + ", memberName=" + memberName + ", points=" + listText(points) + ")";
}

std::string ActivityItem::toString() const {
  return "ActivityItem(icon=" + icon + ", text=" + text + ", time=" + time + ", attention=" + numberText(attention) +
         ")";
}

namespace {

template <class T>
std::string optionalText(const std::optional<T>& value) {
  return value ? value->toString() : "null";
}

}  // namespace

std::string HomeViewModel::toString() const {
  return "HomeViewModel(welcome=" + welcome + ", email=" + email + ", members=" + listText(members) +
         ", places=" + listText(places) + ", alerts=" + listText(alerts) + ", mapExpanded=" + numberText(mapExpanded) +
         ", locationPermission=" + pelmora::toString(locationPermission) +
         ", centerCommand=" + optionalText(centerCommand) + ", selectedTrail=" + optionalText(selectedTrail) +
         ", beginAddPlaceSignal=" + numberText(beginAddPlaceSignal) + ", reradiGreeting=" + reradiGreeting +
         ", budgetSummary=" + budgetSummary + ", groceriesSummary=" + groceriesSummary +
         ", calendarSummary=" + calendarSummary + ", activity=" + listText(activity) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::MapCenterCommand>::operator()(const pelmora::MapCenterCommand& command) const {
  return pelmora::record_text::hashOf(command.id, command.kind, command.latitude, command.longitude);
}

std::size_t std::hash<pelmora::MemberTrail>::operator()(const pelmora::MemberTrail& trail) const {
  return pelmora::record_text::hashOf(trail.memberId, trail.memberName, trail.points);
}

std::size_t std::hash<pelmora::ActivityItem>::operator()(const pelmora::ActivityItem& item) const {
  return pelmora::record_text::hashOf(item.icon, item.text, item.time, item.attention);
}

std::size_t std::hash<pelmora::HomeViewModel>::operator()(const pelmora::HomeViewModel& viewModel) const {
  return pelmora::record_text::hashOf(viewModel.welcome, viewModel.email, viewModel.members, viewModel.places,
                                      viewModel.alerts, viewModel.mapExpanded, viewModel.locationPermission,
                                      viewModel.centerCommand, viewModel.selectedTrail, viewModel.beginAddPlaceSignal,
                                      viewModel.reradiGreeting, viewModel.budgetSummary, viewModel.groceriesSummary,
                                      viewModel.calendarSummary, viewModel.activity);
}
