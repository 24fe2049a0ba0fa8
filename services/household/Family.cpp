#include "services/household/Family.h"

namespace pelmora {

std::string FamilyMember::toString() const {
  return "FamilyMember(userId=" + userId + ", name=" + name + ", role=" + role +
         ", isYou=" + (isYou ? "true" : "false") + ")";
}

std::string Family::toString() const {
  std::string text = "Family(id=" + id + ", name=" + name + ", myRole=" + myRole + ", members=[";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) text += ", ";
    text += members[i].toString();
  }
  return text + "])";
}

std::string FamilyInvite::toString() const { return "FamilyInvite(code=" + code + ", expiresAt=" + expiresAt + ")"; }

}  // namespace pelmora
