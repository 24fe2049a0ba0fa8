#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora::server {

class HouseholdStore;

struct DemoUsers {
  std::int64_t ownerId = 0;                  // demo@example.com
  std::vector<std::int64_t> otherMemberIds;  // sam@example.com, noor@example.com
};

// The demo sign-in's e-mail.
inline constexpr const char* kDemoEmail = "demo@example.com";

// A household with three members, places, positions, events, groceries and six months of a
// budget, all dated around the store's today. Every member's password hash is `passwordHash`.
DemoUsers seedDemo(HouseholdStore& store, const std::string& passwordHash);

}  // namespace pelmora::server
