/*
 * Tests HouseholdKeys, which maps a bearer token to a household id and calls the supplied lookup
 * only when it holds no live entry. One test covers caching, lifetime and unknown tokens; the
 * other covers a full map being cleared.
 */
#include "server/http/HouseholdKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;

TEST(HouseholdKeysTest, AHouseholdFoundIsRememberedForItsLifetimeAndAnUnknownTokenNever) {
  int lookups = 0;
  // Builds a lookup that counts its calls in `lookups` and returns `found`.
  auto household = [&](std::optional<std::int64_t> found) {
    return [&lookups, found] {
      ++lookups;
      return found;
    };
  };
  server::HouseholdKeys keys(1h);
  EXPECT_EQ(keys.find("Bearer a", household(7)), 7);
  EXPECT_EQ(keys.find("Bearer a", household(9)), 7) << "looked up again within its lifetime";
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(keys.find("Bearer b", household(std::nullopt)), std::nullopt);
  // A nullopt result is not kept, so this second find runs its lookup and gets 8.
  EXPECT_EQ(keys.find("Bearer b", household(8)), 8) << "an unknown token was remembered as unknown";

  // With a zero lifetime an entry has expired by the next find, so the new lookup's 9 is returned.
  server::HouseholdKeys shortLived(0s);
  shortLived.find("Bearer a", household(7));
  EXPECT_EQ(shortLived.find("Bearer a", household(9)), 9) << "an entry outlived its lifetime";
}

TEST(HouseholdKeysTest, AFullMapStartsAfresh) {
  server::HouseholdKeys keys(1h, 2);
  keys.find("Bearer a", [] { return std::optional<std::int64_t>(1); });
  keys.find("Bearer b", [] { return std::optional<std::int64_t>(2); });
  // With room for 2, adding "c" to a full map clears it, leaving only c=3.
  keys.find("Bearer c", [] { return std::optional<std::int64_t>(3); });
  int lookups = 0;
  EXPECT_EQ(keys.find("Bearer a", [&] { return ++lookups, std::optional<std::int64_t>(4); }), 4);
  EXPECT_EQ(keys.find("Bearer c", [&] { return ++lookups, std::optional<std::int64_t>(5); }), 3);
  // Only the lookup for "a" ran; "c" survived the clearing.
  EXPECT_EQ(lookups, 1);
}

}  // namespace
}  // namespace pelmora::testing
