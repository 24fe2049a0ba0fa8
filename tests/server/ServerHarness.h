#pragma once

#include "server/api/HouseholdApi.h"
#include "server/http/HttpFrontend.h"

#include "platform/time/Clock.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <optional>
#include <string>

namespace pelmora::testing {

using server::Json;

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder final {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Answer {
  int status = 0;  // 0: no answer at all
  std::string body;
  std::string challenge;  // the "WWW-Authenticate" header

  Json json() const { return Json::parse(body); }
  std::string error() const;  // the "error" text, or "" when there is none
};

// A plain HTTP/1.1 client for one base URL ("http://127.0.0.1:PORT/api/v1").
class ApiCaller final {
 public:
  // The wait is long enough for the real password hashing on a busy machine: an answer at all is
  // what the tests ask of it, how fast is the benchmarks'.
  explicit ApiCaller(const std::string& baseUrl, std::chrono::seconds readTimeout = std::chrono::seconds(120));

  Answer call(const std::string& method, const std::string& path, const std::string& token = "",
              const std::optional<std::string>& body = std::nullopt);
  Answer call(const std::string& method, const std::string& path, const std::string& token, const Json& body) {
    return call(method, path, token, std::optional<std::string>(body.dump()));
  }

  // Signs up and returns the answer's body (userId, email, accessToken, refreshToken).
  Json signUp(const std::string& email, const std::string& name = "Robin",
              const std::string& password = "correct horse");

 private:
  std::string basePath_;
  std::unique_ptr<httplib::Client> client_;
};

// The real routes over a database file in a temporary folder, served on a loopback port, with
// the cheapest password hashing and a clock the test moves.
class ServerHarness final {
 public:
  // Four serving threads, a short bound on a request's arrival and a long one on idle connections,
  // unless the test chooses.
  static server::HttpFrontend::Options defaultHttp();

  // `configure` may change the routes' options before they start.
  explicit ServerHarness(server::HttpFrontend::Options http = defaultHttp(),
                         const std::function<void(server::HouseholdApi::Options&)>& configure = {});
  ~ServerHarness();

  ApiCaller& api() { return *caller_; }
  server::HouseholdApi& routes() { return *routes_; }
  server::HttpFrontend& http() { return *frontend_; }
  TestClock& clock() { return *clock_; }
  const std::filesystem::path& dataFile() const { return dataFile_; }
  int port() const { return frontend_->port(); }
  std::string baseUrl() const { return frontend_->baseUrl(); }
  // The causes the routes reported for their 500s.
  std::vector<std::string> faults() const;
  // Every row of every table, read through a connection of its own: equal fingerprints mean
  // that nothing was written in between.
  std::string fingerprint() const;

 private:
  TempFolder folder_;
  std::filesystem::path dataFile_;
  std::shared_ptr<TestClock> clock_;
  std::unique_ptr<server::HouseholdApi> routes_;
  std::unique_ptr<server::HttpFrontend> frontend_;
  std::unique_ptr<ApiCaller> caller_;
  mutable std::mutex faultsMutex_;
  std::vector<std::string> faults_;
};

}  // namespace pelmora::testing
