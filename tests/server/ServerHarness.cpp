/*
 * Supports the server tests with a temporary folder made by mkdtemp and removed with its contents,
 * and an HTTP client that splits a base URL into host and path prefix and sends JSON with an
 * optional bearer token. It also starts the real routes over a database file in that folder behind
 * a loopback frontend. The harness builds the routes, then the frontend that serves them, then a
 * caller aimed at the frontend's URL. Reported faults are kept under a mutex, so faults() can read
 * them while they are added.
 */
#include "tests/server/ServerHarness.h"

#include "server/storage/Database.h"

#include <stdexcept>

namespace pelmora::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-server-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern now holds the created folder's
  // path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left behind.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string Answer::error() const {
  // With exceptions off, a body that is not JSON parses to a discarded value, which is not an
  // object, so error() gives "".
  Json parsed = Json::parse(body, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("error") || !parsed["error"].is_string()) return "";
  return parsed["error"].get<std::string>();
}

ApiCaller::ApiCaller(const std::string& baseUrl, std::chrono::seconds readTimeout) {
  auto pathStart = baseUrl.find('/', baseUrl.find("//") + 2);
  basePath_ = baseUrl.substr(pathStart);
  client_ = std::make_unique<httplib::Client>(baseUrl.substr(0, pathStart));
  client_->set_keep_alive(true);
  client_->set_read_timeout(static_cast<time_t>(readTimeout.count()), 0);
}

Answer ApiCaller::call(const std::string& method, const std::string& path, const std::string& token,
                       const std::optional<std::string>& body) {
  httplib::Request request;
  request.method = method;
  request.path = basePath_ + path;
  if (!token.empty()) request.headers.emplace("Authorization", "Bearer " + token);
  if (body) {
    request.body = *body;
    request.headers.emplace("Content-Type", "application/json");
  }
  auto result = client_->send(request);
  // A failed send, such as a refused connection or a read timeout, yields status 0 and an empty
  // body.
  if (!result) return {};
  return {result->status, result->body, result->get_header_value("WWW-Authenticate")};
}

Json ApiCaller::signUp(const std::string& email, const std::string& name, const std::string& password) {
  Answer answer = call("POST", "/auth/signup", "", Json{{"name", name}, {"email", email}, {"password", password}});
  if (answer.status != 201)
    throw std::runtime_error("sign-up failed with " + std::to_string(answer.status) + ": " + answer.body);
  return answer.json();
}

server::HttpFrontend::Options ServerHarness::defaultHttp() {
  server::HttpFrontend::Options http;
  // Longer than any pause between a test's calls: a kept connection closed by its idle bound just
  // as the next call goes out on it would fail that call.
  http.keepAliveSeconds = 60;
  http.requestSeconds = 10;
  http.threads = 4;
  return http;
}

ServerHarness::ServerHarness(server::HttpFrontend::Options http,
                             const std::function<void(server::HouseholdApi::Options&)>& configure)
    : dataFile_(folder_.path() / "household.db"), clock_(std::make_shared<TestClock>(1'700'000'000'000)) {
  server::HouseholdApi::Options options;
  options.dataPath = dataFile_.string();
  options.clock = clock_;
  options.hashing = server::PasswordHashing::cheapestForTests();
  // Tests sign up and sign in many times from one address while the clock stands still; the bounds
  // on sign-ups and right passwords per source have tests of their own.
  options.limits.signUpsPerSource = 1000;
  options.limits.rightPasswordsPerSource = 1000;
  options.reportFault = [this](const std::string& cause) {
    std::lock_guard lock(faultsMutex_);
    faults_.push_back(cause);
  };
  if (configure) configure(options);
  routes_ = std::make_unique<server::HouseholdApi>(options);
  frontend_ = std::make_unique<server::HttpFrontend>(*routes_, http);
  caller_ = std::make_unique<ApiCaller>(frontend_->baseUrl());
}

ServerHarness::~ServerHarness() {
  // The caller goes first, so its kept connection closes while the frontend still runs. The
  // frontend goes next, before the routes it serves are destroyed.
  caller_.reset();
  frontend_.reset();
}

std::vector<std::string> ServerHarness::faults() const {
  std::lock_guard lock(faultsMutex_);
  return faults_;
}

std::string ServerHarness::fingerprint() const {
  server::Database db(dataFile_.string());
  std::vector<std::string> tables;
  // Tables in name order and rows ordered by their first column make two fingerprints of unchanged
  // data equal.
  auto& names = db.statement("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name").with();
  while (names.next()) tables.push_back(names.text(0));
  std::string rows;
  for (const std::string& table : tables) {
    // The names come from the schema itself, never from a request.
    auto& all = db.statement("SELECT * FROM \"" + table + "\" ORDER BY 1");
    all.with();
    rows += table + ":\n";
    while (all.next()) {
      for (int column = 0; column < all.columns(); ++column) rows += all.text(column) + "|";
      rows += "\n";
    }
  }
  return rows;
}

}  // namespace pelmora::testing
