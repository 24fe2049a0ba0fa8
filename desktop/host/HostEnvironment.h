#pragma once

#include <optional>
#include <string>

namespace pelmora {

// A sign-in handed in through the environment by developers and automated runs.
struct EnvironmentSignIn {
  std::optional<std::string> email;         // "PELMORA_EMAIL", present even when empty
  std::optional<std::string> userId;        // "PELMORA_USER_ID"
  std::string accessToken;                  // "PELMORA_ACCESS_TOKEN", never empty
  std::optional<std::string> refreshToken;  // "PELMORA_REFRESH_TOKEN"
};

// The program's environment variables. The secrets among them (the two tokens and the automatic
// sign-in) are taken once, first thing at start, and removed from the process environment so no
// child process or later reader sees them; the rest are read whenever they are needed.
class HostEnvironment final {
 public:
  HostEnvironment() = delete;

  // Takes the secrets out of the environment; later calls keep what the first one took.
  static void captureSecrets();
  // The environment's sign-in when "PELMORA_ACCESS_TOKEN" was set and not empty at capture.
  static const std::optional<EnvironmentSignIn>& signIn();
  // Replaces what was captured (tests).
  static void replaceSignIn(std::optional<EnvironmentSignIn> signIn);

  // Mere presence counts, an empty value included.
  static bool isPresent(const char* name);
  // The value, or nothing when absent.
  static std::optional<std::string> value(const char* name);
};

// Where the program sends its requests.
struct ApiBaseUrl {
  static constexpr const char* kBuiltIn = "http://127.0.0.1:8680/api/v1";

  std::string url;    // usable when `error` is empty
  std::string error;  // one line for standard error
};

// "PELMORA_API_BASE_URL" when set and not empty, else the built-in endpoint of the local household
// service. Only https, or http to this computer (localhost, 127.0.0.0/8, ::1), is accepted: the
// session's bearer token must never travel in clear text off the machine.
ApiBaseUrl resolveApiBaseUrl(const std::optional<std::string>& configured);

}  // namespace pelmora
