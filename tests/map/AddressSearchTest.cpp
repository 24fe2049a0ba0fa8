/*
 * Tests AddressSearch, which answers each query by emitting one answered signal. Coordinate text
 * is answered without a network request, and other text goes to a configured HTTP service. A
 * LoopbackServer records each request and serves canned responses, so tests can read back the
 * query the search sent and feed it results, errors and oversized bodies. Every test waits with
 * waitUntil, because answers arrive through the event loop even when computed locally, and then
 * reads exactly one answer with onlyAnswer. parseAddressResults is also tested directly for its
 * caps and the entries it skips.
 */
#include "desktop/map/AddressSearch.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NamedCase.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace pelmora::testing {
namespace {

// A region 0.05 degrees tall and wide centred on Paris, passed as the search's region.
const GeoRegion kParis{{48.8566, 2.3522}, 0.05, 0.05};

// Expects exactly one emission. With none, it returns a default answer so the test reports the
// count failure instead of reading past the end of the spy.
AddressSearchAnswer onlyAnswer(const QSignalSpy& spy) {
  EXPECT_EQ(spy.count(), 1);
  return spy.count() == 0 ? AddressSearchAnswer{} : spy.at(0).at(0).value<AddressSearchAnswer>();
}

// The decoded value of one query item of a target as the server received it.
QString queryValue(const std::string& target, const std::string& name) {
  // Finds name= after the '?', takes the value up to the next '&' or the end, and percent-decodes
  // it. When there is no query or no such item it returns an empty string; a find that starts at
  // npos returns npos, so the single check below covers both cases.
  const std::size_t query = target.find('?');
  std::size_t at = target.find(name + "=", query);
  if (query == std::string::npos || at == std::string::npos) {
    return {};
  }
  at += name.size() + 1;
  const std::string raw = target.substr(at, target.find('&', at) - at);
  return QUrl::fromPercentEncoding(QByteArray::fromStdString(raw));
}

// expected is empty for text that must not read as a coordinate.
struct CoordinateCase {
  const char* name;
  const char* text;
  std::optional<GeoCoordinate> expected;
};

void PrintTo(const CoordinateCase& c, std::ostream* os) { *os << c.name; }

class CoordinateText : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(CoordinateText, ReadsDecimalDegrees) {
  const CoordinateCase& c = GetParam();
  EXPECT_EQ(AddressSearch::parseCoordinate(QString::fromUtf8(c.text)), c.expected);
}

// Signs and padding are accepted, and latitude 91 is still read because the search itself rejects
// it, as the next test shows. One number, three numbers, words and exponent notation all read as
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, CoordinateText,
    ::testing::Values(CoordinateCase{"paris", "48.8566, 2.3522", GeoCoordinate{48.8566, 2.3522}},
                      CoordinateCase{"no_space_and_signs", "-33.8688,+151.2093", GeoCoordinate{-33.8688, 151.2093}},
                      CoordinateCase{"padded_whole_degrees", "  40 ,  -74  ", GeoCoordinate{40, -74}},
                      CoordinateCase{"off_the_globe_still_read", "91, 0", GeoCoordinate{91, 0}},
                      CoordinateCase{"one_number", "48.8566", std::nullopt},
                      CoordinateCase{"words", "10 Downing Street, London", std::nullopt},
                      CoordinateCase{"three_numbers", "1, 2, 3", std::nullopt},
                      CoordinateCase{"exponent", "1e2, 3", std::nullopt}),
    CaseName{});

TEST(AddressSearch, APositionIsAnsweredHereAndAfterSearchReturns) {
  AddressSearch search(QString{});
  QSignalSpy answered(&search, &AddressSearch::answered);
  search.search(QStringLiteral("  48.8566, 2.3522 "), kParis);
  // The answer to coordinate text is not emitted inside search(); it arrives on a later turn of
  // the event loop.
  EXPECT_EQ(answered.count(), 0);
  ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
  const AddressSearchAnswer answer = onlyAnswer(answered);
  ASSERT_EQ(answer.status, AddressSearchAnswer::Status::Found);
  ASSERT_EQ(answer.results.size(), 1u);
  EXPECT_EQ(answer.results[0].coordinate, (GeoCoordinate{48.8566, 2.3522}));
  // The single result carries the trimmed text as its address and has no name.
  EXPECT_EQ(answer.results[0].address, QStringLiteral("48.8566, 2.3522"));
  EXPECT_TRUE(answer.results[0].name.isEmpty());

  answered.clear();
  // Latitude 95 parses but lies off the globe, so the search answers NothingFound rather than
  // Failed.
  search.search(QStringLiteral("95, 10"), kParis);
  ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
  EXPECT_EQ(onlyAnswer(answered).status, AddressSearchAnswer::Status::NothingFound);
}

TEST(AddressSearch, WithoutAServiceAnAddressIsNotSetUp) {
  // An empty URL, a file URL and an unparsable string all leave the search unconfigured, and a
  // non-coordinate search then answers NotSetUp with the fixed message.
  for (const QString& url : {QString(), QStringLiteral("file:///tmp/geocoder"), QStringLiteral("not a url")}) {
    AddressSearch search(url);
    EXPECT_FALSE(search.isConfigured());
    QSignalSpy answered(&search, &AddressSearch::answered);
    search.search(QStringLiteral("Eiffel Tower"), kParis);
    ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
    const AddressSearchAnswer answer = onlyAnswer(answered);
    EXPECT_EQ(answer.status, AddressSearchAnswer::Status::NotSetUp);
    EXPECT_EQ(answer.message, AddressSearch::notSetUpMessage());
  }
}

TEST(AddressSearch, EmptyTextIsIgnored) {
  AddressSearch search(QString{});
  QSignalSpy answered(&search, &AddressSearch::answered);
  search.search(QStringLiteral(" \t "), kParis);
  // Gives any queued emission a chance to arrive before checking that whitespace-only text emitted
  // nothing.
  QApplication::processEvents();
  EXPECT_EQ(answered.count(), 0);
  EXPECT_FALSE(search.isSearching());
}

TEST(AddressSearch, AServiceIsAskedWithTheEncodedTextNearTheRegion) {
  LoopbackServer server;
  LoopbackResponse response;
  response.headers.set("Content-Type", "application/json");
  // The results sit under a results key. A latitude given as a string is still read, and the entry
  // at latitude 999 is dropped.
  response.body = R"({"results": [
        {"name": "Eiffel Tower", "address": "Champ de Mars, Paris", "lat": "48.8584", "lon": 2.2945},
        {"name": "Nowhere", "lat": 999, "lon": 0},
        {"name": "Second", "lat": 48.86, "lon": 2.33}]})";
  server.respond("GET", "/search", response);
  // The service URL already carries lang=en, which must survive alongside the items the search
  // adds.
  AddressSearch search(QString::fromStdString(server.url("/search?lang=en")));
  ASSERT_TRUE(search.isConfigured());
  QSignalSpy answered(&search, &AddressSearch::answered);
  // The text holds characters that have meaning in URLs (&, +, /, ?, #, =) and a non-ASCII letter,
  // so it reaches q unchanged only if every one of them is encoded.
  const QString text = QStringLiteral("Rue de l'\u00c9glise & Co + 1/2?#x=1");
  search.search(text, kParis);
  ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
  const AddressSearchAnswer answer = onlyAnswer(answered);
  ASSERT_EQ(answer.status, AddressSearchAnswer::Status::Found);
  ASSERT_EQ(answer.results.size(), 2u);  // the result off the globe is dropped
  EXPECT_EQ(answer.results[0].name, QStringLiteral("Eiffel Tower"));
  EXPECT_EQ(answer.results[0].address, QStringLiteral("Champ de Mars, Paris"));
  EXPECT_EQ(answer.results[0].coordinate, (GeoCoordinate{48.8584, 2.2945}));

  ASSERT_EQ(server.requests().size(), 1u);
  const std::string target = server.requests()[0].target;
  EXPECT_EQ(server.requests()[0].path(), "/search");
  // QUrl::fromPercentEncoding leaves '+' as it is, so this match also requires spaces and plus
  // signs to have been sent as percent escapes.
  EXPECT_EQ(queryValue(target, "q"), text);
  EXPECT_EQ(queryValue(target, "lang"), QStringLiteral("en"));
  // The box is west, south, east, north with six decimals. Half of each 0.05 delta around 48.8566,
  // 2.3522 gives longitudes 2.3272 to 2.3772 and latitudes 48.8316 to 48.8816.
  EXPECT_EQ(queryValue(target, "bbox"), QStringLiteral("2.327200,48.831600,2.377200,48.881600"));
}

struct FailureCase {
  const char* name;
  int status;
  std::string body;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ServiceFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ServiceFailure, IsReportedAndNeverTakenForResults) {
  LoopbackServer server;
  // Each response is built from the row's status and body, with no headers.
  server.respond("GET", "/search", {GetParam().status, {}, GetParam().body});
  AddressSearch search(QString::fromStdString(server.url("/search")));
  QSignalSpy answered(&search, &AddressSearch::answered);
  search.search(QStringLiteral("Eiffel Tower"), kParis);
  ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
  const AddressSearchAnswer answer = onlyAnswer(answered);
  EXPECT_EQ(answer.status, AddressSearchAnswer::Status::Failed);
  EXPECT_TRUE(answer.results.empty());
  EXPECT_FALSE(answer.message.isEmpty());
}

// A 500 fails even with a valid body. A 200 fails for HTML, for an object without a results list,
// and for a body 10 bytes over kMaxAnswerBytes.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServiceFailure,
    ::testing::Values(FailureCase{"server_error", 500, R"([{"name": "x", "lat": 1, "lon": 2}])"},
                      FailureCase{"not_json", 200, "<html>busy</html>"},
                      FailureCase{"not_a_list", 200, R"({"name": "x", "lat": 1, "lon": 2})"},
                      FailureCase{"too_large", 200, "[" + std::string(AddressSearch::kMaxAnswerBytes + 10, ' ') + "]"}),
    CaseName{});

TEST(AddressSearch, NothingFoundIsNotAFailure) {
  LoopbackServer server;
  // An empty list is a valid answer with no results, so it is reported as NothingFound.
  server.respond("GET", "/search", {200, {}, "[]"});
  AddressSearch search(QString::fromStdString(server.url("/search")));
  QSignalSpy answered(&search, &AddressSearch::answered);
  search.search(QStringLiteral("Atlantis"), kParis);
  ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
  EXPECT_EQ(onlyAnswer(answered).status, AddressSearchAnswer::Status::NothingFound);
}

TEST(AddressSearch, ANewSearchSupersedesTheOneStillRunning) {
  LoopbackServer server;
  // The slow answer goes out only once the newer search has answered (or the test has ended).
  std::promise<void> release;
  // The handler waits on its own copy of the shared future for at most 10 seconds, so it cannot
  // hang longer than that if release is never set.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> served{false};
  server.on("GET", "/search", [&served, released](const RecordedRequest&) {
    released.wait_for(std::chrono::seconds(10));
    served = true;
    return LoopbackResponse{200, {}, R"([{"name": "Slow Street", "lat": 10, "lon": 10}])"};
  });
  AddressSearch search(QString::fromStdString(server.url("/search")));
  // The search owns its QNetworkAccessManager as a child object; that manager's finished signal
  // shows when the slow reply has ended on this side.
  auto* network = search.findChild<QNetworkAccessManager*>();
  ASSERT_NE(network, nullptr);
  QSignalSpy replies(network, &QNetworkAccessManager::finished);
  QSignalSpy answered(&search, &AddressSearch::answered);
  search.search(QStringLiteral("Slow Street"), kParis);
  // The second search is sent only after the server has received the first request, so the first
  // is already in flight when it is superseded.
  ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
  // Coordinate text is answered locally, so this search answers while the slow request is still
  // being held.
  search.search(QStringLiteral("1.5, 2.5"), kParis);
  ASSERT_TRUE(waitUntil([&] { return answered.count() > 0; }));
  release.set_value();
  // The slow reply has ended on this side once the manager says so, aborted or answered; whatever
  // it carried was handled in that same turn of the event loop. It must not have been delivered.
  ASSERT_TRUE(waitUntil([&] { return served.load() && replies.count() == 1; }));
  // Handles anything that reply queued before the answers are counted.
  QCoreApplication::processEvents();
  const AddressSearchAnswer answer = onlyAnswer(answered);
  ASSERT_EQ(answer.results.size(), 1u);
  EXPECT_EQ(answer.results[0].coordinate, (GeoCoordinate{1.5, 2.5}));
  // Once the local answer is in and the slow reply has ended, nothing is left running.
  EXPECT_FALSE(search.isSearching());
}

TEST(AddressResults, UntrustedAnswersAreReadCautiously) {
  const QByteArray many = [] {
    QByteArray list = "[";
    // Builds a list of 25 valid entries; the parsed list must hold exactly kMaxResults of them.
    for (int i = 0; i < 25; ++i) {
      list += (i ? "," : "") + QByteArray(R"({"name": "P)") + QByteArray::number(i) + R"(", "lat": 1, "lon": 1})";
    }
    return list + "]";
  }();
  const auto capped = parseAddressResults(many);
  ASSERT_TRUE(capped);
  EXPECT_EQ(int(capped->size()), AddressSearch::kMaxResults);

  // A 5000-character name is cut to kMaxTextLength, and the string coordinates "1.5" and "-2" are
  // read as numbers.
  const QByteArray longName = R"([{"name": ")" + QByteArray(5000, 'a') + R"(", "lat": "1.5", "lon": "-2"}])";
  const auto shortened = parseAddressResults(longName);
  ASSERT_TRUE(shortened && shortened->size() == 1);
  EXPECT_EQ(shortened->front().name.size(), AddressSearch::kMaxTextLength);
  EXPECT_EQ(shortened->front().coordinate, (GeoCoordinate{1.5, -2}));

  const auto skipped = parseAddressResults(
      R"([{"name": "no position"}, {"name": "text", "lat": "north", "lon": 1}, {"name": 7, "lat": 1, "lon": 2}, 3])");
  ASSERT_TRUE(skipped);
  ASSERT_EQ(skipped->size(), 1u);
  EXPECT_TRUE(skipped->front().name.isEmpty());  // a name that is not text is no name

  // A results value that is not a list, and JSON cut off mid-list, give no result list at all.
  EXPECT_FALSE(parseAddressResults("{\"results\": 5}"));
  EXPECT_FALSE(parseAddressResults("[1, 2"));
}

}  // namespace
}  // namespace pelmora::testing
