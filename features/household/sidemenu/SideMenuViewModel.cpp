/*
 * Gives the side menu records their text forms, stream output and hashes. The stream operators
 * reuse toString, and each hash combines the same fields that its text shows.
 */
#include "features/household/sidemenu/SideMenuContracts.h"

#include "services/api/RecordText.h"

#include <ostream>

namespace pelmora {

std::string MenuItem::toString() const { return "MenuItem(id=" + id + ", title=" + title + ", icon=" + icon + ")"; }

std::string MenuItemVm::toString() const { return "MenuItemVm(id=" + id + ", title=" + title + ", icon=" + icon + ")"; }

std::string SideMenuViewModel::toString() const {
  // The items are rendered through listText, and the optional selection through orNull.
  return "SideMenuViewModel(items=" + record_text::listText(items) + ", selectedId=" + record_text::orNull(selectedId) +
         ")";
}

// Writing a record to a stream gives exactly its toString() text.
std::ostream& operator<<(std::ostream& out, const MenuItem& item) { return out << item.toString(); }
std::ostream& operator<<(std::ostream& out, const MenuItemVm& item) { return out << item.toString(); }
std::ostream& operator<<(std::ostream& out, const SideMenuViewModel& viewModel) { return out << viewModel.toString(); }

}  // namespace pelmora

std::size_t std::hash<pelmora::MenuItem>::operator()(const pelmora::MenuItem& item) const noexcept {
  return pelmora::record_text::hashOf(item.id, item.title, item.icon);
}

std::size_t std::hash<pelmora::MenuItemVm>::operator()(const pelmora::MenuItemVm& item) const noexcept {
  return pelmora::record_text::hashOf(item.id, item.title, item.icon);
}

std::size_t std::hash<pelmora::SideMenuViewModel>::operator()(
    const pelmora::SideMenuViewModel& viewModel) const noexcept {
  // Both an empty selection and a selection of "" pass the same string, so the has_value flag is
  // what keeps their inputs apart.
  return pelmora::record_text::hashOf(viewModel.items, viewModel.selectedId.value_or(std::string()),
                                      viewModel.selectedId.has_value());
}
