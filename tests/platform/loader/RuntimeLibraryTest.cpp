#include "platform/loader/RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace pelmora {
namespace {

// The C library is in every process, under this runtime name on every Linux this builds on.
constexpr const char* kLibc = "libc.so.6";

std::string missingText(const std::function<void()>& open) {
  try {
    open();
  } catch (const LibraryMissing& missing) {
    return missing.what();
  }
  return "not missing";
}

TEST(RuntimeLibraryTest, BindsAFunctionTypedFromItsHeader) {
  const RuntimeLibrary libc(kLibc);
  decltype(&std::strlen) length = nullptr;
  libc.bind(length, "strlen");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4U);
}

// However a library is missing, it is said the same way: which file, and why.
TEST(RuntimeLibraryTest, EveryWayOfBeingMissingSaysWhichFile) {
  struct Case {
    const char* what;
    std::function<void()> open;
    std::string named;
  };
  const Case cases[] = {
      {"an unknown runtime name", [] { RuntimeLibrary("libpelmora-none.so.9"); }, "libpelmora-none.so.9"},
      // A name with a "/" is opened there only, never searched for.
      {"a full path to nothing", [] { RuntimeLibrary("/nonexistent/libc.so.6"); }, "/nonexistent/libc.so.6"},
      {"a file that is no library", [] { RuntimeLibrary("/etc/passwd"); }, "/etc/passwd"},
      {"a function it lacks",
       [] {
         decltype(&std::strlen) entry = nullptr;
         RuntimeLibrary(kLibc).bind(entry, "pelmora_no_such_function");
       },
       "libc.so.6 lacks pelmora_no_such_function"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(missingText(c.open).find(c.named), std::string::npos) << c.what << ": " << missingText(c.open);
  }
}

// Missing, it is told once and the caller goes on without it; present, the caller gets what it made.
TEST(RuntimeLibraryTest, OpenOrWithoutGivesNothingForAMissingLibrary) {
  testing::internal::CaptureStderr();
  std::optional<int> none = openOrWithout("no test", []() -> int { throw LibraryMissing("libx.so.1 lacks y"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "pelmora: no test: libx.so.1 lacks y\n");
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(openOrWithout("no test", [] { return 7; }), std::optional<int>(7));
}

struct Table {
  int which;
};
int opened = 0;
Table openFirst() {
  ++opened;
  return {1};
}
Table openSecond() {
  ++opened;
  return {2};
}
Table openNothing() {
  ++opened;
  throw LibraryMissing("libnone.so.1 lacks z");
}

// Each opener runs once for the process and keeps its own table, also beside another opener whose
// table has the same type; one that found its library missing says so once and is null from then on.
TEST(RuntimeLibraryTest, ALibraryForLifeIsOpenedOncePerOpener) {
  const Table* first = libraryForLife<openFirst>("no first");
  const Table* second = libraryForLife<openSecond>("no second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->which, 1);
  EXPECT_EQ(second->which, 2);
  EXPECT_EQ(libraryForLife<openFirst>("no first"), first);
  EXPECT_EQ(opened, 2);

  testing::internal::CaptureStderr();
  EXPECT_EQ(libraryForLife<openNothing>("no third"), nullptr);
  EXPECT_EQ(libraryForLife<openNothing>("no third"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "pelmora: no third: libnone.so.1 lacks z\n");
  EXPECT_EQ(opened, 3);
}

}  // namespace
}  // namespace pelmora
