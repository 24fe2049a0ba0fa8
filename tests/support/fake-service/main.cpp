/*
 * Command-line entry for the fake household service. It reads the password from the environment
 * and then the arguments, sets up stop signals, starts and optionally seeds the service, prints
 * its base URL, and blocks until SIGINT or SIGTERM. It exits 0 after help or a normal stop, 2 for
 * bad usage, and 1 if the service throws.
 */
#include "server/StopSignals.h"
#include "tests/support/FakeHouseholdService.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage = R"(Usage: fake-service [--port N] [--seed demo|empty] [--password TEXT]

Runs an in-memory fake of the Pelmora household service on 127.0.0.1, for local testing
only: it keeps everything in memory, forgets it on exit, and is no real or secure service.
The first line printed is the API base URL; point the app at it with PELMORA_API_BASE_URL.

  --port N          port to listen on (default 8080; 0 picks a free one)
  --seed demo       a demo household with three members (the default); sign in as
                    demo@example.com, sam@example.com or noor@example.com
  --seed empty      no accounts; sign up in the app
  --password TEXT   password of the demo accounts; PELMORA_FAKE_PASSWORD sets it too
                    (preferred: command lines are visible to other users), and
                    "demo-password" is the default
  --help            this text

Stop it with Ctrl-C (SIGINT) or SIGTERM.
)";

// Defaults used when neither the options nor the environment set them.
struct Settings {
  int port = 8080;
  bool demo = true;
  std::string password = "demo-password";
};

// Digits only and at most five of them, so stoi cannot overflow. "99999" passes the length check
// but fails the range check. "0" is accepted and asks for a free port, and empty text is rejected.
std::optional<int> parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int port = std::stoi(text);
  if (port > 65535) return std::nullopt;
  return port;
}

// Read once, then taken out of the environment so that nothing started later inherits it.
void takePasswordFromEnvironment(Settings& settings) {
  // An empty value keeps the default, but the variable is removed either way.
  if (const char* password = std::getenv("PELMORA_FAKE_PASSWORD"); password && *password) settings.password = password;
  unsetenv("PELMORA_FAKE_PASSWORD");
}

// Nothing when the program should stop at once with `exitCode`.
std::optional<Settings> parse(int argc, char** argv, int& exitCode) {
  Settings settings;
  // Read before the arguments, so a --password on the command line overrides the environment.
  takePasswordFromEnvironment(settings);
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      exitCode = 0;
      return std::nullopt;
    }
    bool takesValue = option == "--port" || option == "--seed" || option == "--password";
    // Any option other than help needs a following value; an unknown option, or a value-taking
    // option that is the last argument, ends with exit code 2.
    if (!takesValue || i + 1 >= argc) {
      std::cerr << "fake-service: " << (takesValue ? "missing value for " : "unknown option ") << option << "\n"
                << kUsage;
      exitCode = 2;
      return std::nullopt;
    }
    // The next argument is always consumed as the value, even one starting with "--": "--port
    // --seed" fails as a port.
    std::string value = argv[++i];
    if (option == "--port") {
      auto port = parsePort(value);
      if (!port) {
        std::cerr << "fake-service: --port takes a number from 0 to 65535\n";
        exitCode = 2;
        return std::nullopt;
      }
      settings.port = *port;
    } else if (option == "--seed") {
      if (value != "demo" && value != "empty") {
        std::cerr << "fake-service: --seed takes demo or empty\n";
        exitCode = 2;
        return std::nullopt;
      }
      settings.demo = value == "demo";
    } else if (!value.empty()) {
      settings.password = value;
    }
  }
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto settings = parse(argc, argv, exitCode);
  if (!settings) return exitCode;

  // Before the server starts its threads.
  const pelmora::server::StopSignals stopSignals;

  try {
    pelmora::testing::FakeHouseholdService::Options options;
    options.port = settings->port;
    pelmora::testing::FakeHouseholdService fake(options);
    if (settings->demo) fake.seedDemo(settings->password);
    // The URL goes to stdout and is flushed by endl, so a script reading the first line gets it at
    // once; all other messages go to stderr.
    std::cout << fake.baseUrl() << std::endl;
    std::cerr << "fake-service: for local testing only; "
              << (settings->demo ? "sign in as demo@example.com with the demo password"
                                 : "no accounts yet: sign up in the app")
              << ". Ctrl-C stops it.\n";
    // Blocks until a stop signal; the fake service is destroyed when the try block ends.
    stopSignals.wait();
    std::cerr << "fake-service: stopping\n";
  } catch (const std::exception& error) {
    std::cerr << "fake-service: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
