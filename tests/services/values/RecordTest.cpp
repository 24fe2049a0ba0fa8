#include "services/values/Record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace pelmora::testing {
namespace {

enum class Shade { LIGHT, DARK };

std::string toString(Shade shade) { return shade == Shade::LIGHT ? "LIGHT" : "DARK"; }

struct Leaf {
  std::string name;
  PELMORA_RECORD(Leaf, name)
};

// Every kind of field a record holds; `extra` is the field a maintainer added, named once below.
struct Grown {
  std::string title;
  std::int32_t count = 0;
  double ratio = 0;
  bool done = false;
  std::optional<std::string> note;
  std::vector<Leaf> leaves;
  Shade shade = Shade::LIGHT;
  std::string extra;
  PELMORA_RECORD(Grown, title, count, ratio, done, note, leaves, shade, extra)
};

// The other kinds a field may be: a record of its own, a list of plain values, an absent number and
// a number too large for 32 bits.
struct Nested {
  Leaf leaf;
  std::vector<std::string> tags;
  std::optional<std::int64_t> when;
  std::int64_t big = 0;
  PELMORA_RECORD(Nested, leaf, tags, when, big)
};

// `unlisted` was added to the struct and not to the list.
struct Forgotten {
  std::string listed;
  std::string unlisted;
  PELMORA_RECORD(Forgotten, listed)
};

struct Secretive {
  std::string user;
  std::string token;
  PELMORA_RECORD(Secretive, user, token)
  PELMORA_SECRET_FIELDS(token)
};

TEST(RecordTest, TextListsEveryFieldInOrder) {
  const Grown grown{"Milk", -3, 0.1, true, std::nullopt, {{"a"}, {"b"}}, Shade::DARK, "x"};
  EXPECT_EQ(grown.toString(),
            "Grown(title=Milk, count=-3, ratio=0.1, done=true, note=null, leaves=[Leaf(name=a), Leaf(name=b)], "
            "shade=DARK, extra=x)");
  std::ostringstream printed;
  printed << Grown{"", 0, 1e21, false, "n", {}, Shade::LIGHT, ""};
  EXPECT_EQ(printed.str(),
            "Grown(title=, count=0, ratio=1000000000000000000000, done=false, note=n, leaves=[], shade=LIGHT, "
            "extra=)");
}

TEST(RecordTest, TextOfNestedRecordsListsAndAbsentValues) {
  EXPECT_EQ((Nested{{"a"}, {"x", "y z"}, std::nullopt, 1700000000000}).toString(),
            "Nested(leaf=Leaf(name=a), tags=[x, y z], when=null, big=1700000000000)");
  EXPECT_EQ((Nested{{""}, {}, -5, 0}).toString(), "Nested(leaf=Leaf(name=), tags=[], when=-5, big=0)");
}

TEST(RecordTest, AFieldMissingFromTheListStillTakesPartInEquality) {
  EXPECT_NE((Forgotten{"a", "1"}), (Forgotten{"a", "2"}));
  EXPECT_EQ((Forgotten{"a", "1"}), (Forgotten{"a", "1"}));
}

TEST(RecordTest, AFieldAddedToTheListTakesPartInEqualityHashAndText) {
  const Grown base{"t", 1, 2.5, false, "n", {{"a"}}, Shade::DARK, "x"};
  EXPECT_EQ(base, base);
  EXPECT_EQ(std::hash<Grown>{}(base), std::hash<Grown>{}(Grown(base)));
  EXPECT_NE(base.toString().find(", extra=x)"), std::string::npos) << base.toString();

  // Each field on its own changes all three.
  std::vector<Grown> changed(8, base);
  changed[0].title = "u";
  changed[1].count = 2;
  changed[2].ratio = 3;
  changed[3].done = true;
  changed[4].note = std::nullopt;
  changed[5].leaves.push_back({"b"});
  changed[6].shade = Shade::LIGHT;
  changed[7].extra = "y";
  for (const Grown& other : changed) {
    EXPECT_NE(other, base) << other.toString();
    EXPECT_NE(std::hash<Grown>{}(other), std::hash<Grown>{}(base)) << other.toString();
    EXPECT_NE(other.toString(), base.toString());
  }
}

// Written out by hand, as the macro's text form would refuse to build for it: a secret that may be
// absent is no plain text.
struct OptionalSecret {
  std::string user;
  std::optional<std::string> token;
  static constexpr std::string_view kRecordName = "OptionalSecret";
  static constexpr auto kFieldNames = record::fieldNames<2>("user, token");
  static constexpr auto kSecretFields = record::fieldNames<1>("token");
  auto fields() const { return std::tie(user, token); }
};

static_assert(record::secretsAreText<Secretive>());
static_assert(!record::secretsAreText<OptionalSecret>(), "a secret that is not plain text stops the build");

TEST(RecordTest, SecretFieldsShowOnlyWhetherTheyAreSet) {
  EXPECT_EQ((Secretive{"ann", "s3cret"}).toString(), "Secretive(user=ann, token=<redacted>)");
  EXPECT_EQ((Secretive{"ann", ""}).toString(), "Secretive(user=ann, token=)");
  // Still compared and hashed by value.
  EXPECT_NE((Secretive{"ann", "a"}), (Secretive{"ann", "b"}));
  EXPECT_NE(std::hash<Secretive>{}({"ann", "a"}), std::hash<Secretive>{}({"ann", "b"}));
}

}  // namespace
}  // namespace pelmora::testing
