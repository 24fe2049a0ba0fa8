// pelmora-server: the household service on one machine, kept in one SQLite file.
#include "server/api/Credentials.h"
#include "server/api/DemoSeed.h"
#include "server/api/HouseholdApi.h"
#include "server/http/AccessLog.h"
#include "server/http/ClientAddress.h"
#include "server/http/HttpFrontend.h"
#include "server/StopSignals.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace pelmora::server;

constexpr std::string_view kUsage =
    R"(Usage: pelmora-server [--port N] [--listen ADDRESS] [--trusted-proxy ADDRESS --proxy-header NAME]
                      [--data FILE] [--data-limit MIB] [--seed demo] [--password TEXT]

Serves the Pelmora household service (REST and JSON under /api/v1) from one SQLite file.
The first line printed on standard output is "listening on" and the API base URL; point the
app at it with PELMORA_API_BASE_URL.

  --port N          port to listen on (default 8680; 0 picks a free one)
  --listen ADDRESS  address to listen on (default 127.0.0.1). The service speaks plain HTTP:
                    on any other address keep it behind a TLS proxy and off untrusted networks
  --trusted-proxy ADDRESS
                    the proxy's own address as the service sees it: from it alone, the client's
                    address is read from the header the proxy sets, so that the limits count
                    each client apart
  --proxy-header NAME
                    that header, X-Forwarded-For or Forwarded (needed with --trusted-proxy).
                    Only its last element is taken, the one the proxy appends; the other
                    header is never read
  --data FILE       the database (default $XDG_DATA_HOME/pelmora/household.db, or
                    ~/.local/share/pelmora/household.db); ":memory:" keeps nothing
  --data-limit MIB  data the file may hold, in MiB (default 1024; 0: no limit). Past it, new
                    accounts and records are refused with 507; reading, changing, deleting and
                    signing in go on
  --seed demo       when the database has no accounts yet, fill it with a demo household;
                    its members sign in as demo@example.com, sam@example.com and
                    noor@example.com with the demo password
  --password TEXT   the demo password; PELMORA_SERVER_DEMO_PASSWORD sets it too (preferred:
                    command lines are visible to other users of the machine)
  --help            this text

Logs go to standard error, one line per request. SIGINT or SIGTERM stops the service after the
requests in flight are answered.
)";

struct Settings {
  std::string address = "127.0.0.1";
  int port = 8680;
  NetAddress trustedProxy;
  std::optional<ProxyHeader> proxyHeader;
  std::string dataPath;
  bool seedDemo = false;
  std::string demoPassword;
  std::optional<std::int64_t> dataLimitBytes;
};

std::optional<int> parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int port = std::stoi(text);
  if (port > 65535) return std::nullopt;
  return port;
}

std::string defaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // The XDG rules ignore a relative path.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
      throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set: choose the data file with --data");
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return (base / "pelmora" / "household.db").string();
}

// Read once, then taken out of the environment so that nothing started later inherits it. The
// text is wiped where it lies first: unsetenv only drops the pointer, and the environment the
// process started with stays readable in /proc/PID/environ.
std::string takeDemoPasswordFromEnvironment() {
  std::string password;
  if (char* value = std::getenv("PELMORA_SERVER_DEMO_PASSWORD")) {
    password = value;
    explicit_bzero(value, password.size());
  }
  unsetenv("PELMORA_SERVER_DEMO_PASSWORD");
  return password;
}

int usageError(const std::string& message) {
  std::cerr << "pelmora-server: " << message << "\n\n" << kUsage;
  return 2;
}

// Nothing when the program should stop at once with `exitCode`.
std::optional<Settings> parse(int argc, char** argv, int& exitCode) {
  Settings settings;
  settings.demoPassword = takeDemoPasswordFromEnvironment();
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      exitCode = 0;
      return std::nullopt;
    }
    bool takesValue = option == "--port" || option == "--listen" || option == "--data" || option == "--seed" ||
                      option == "--password" || option == "--data-limit" || option == "--trusted-proxy" ||
                      option == "--proxy-header";
    if (!takesValue || i + 1 >= argc) {
      exitCode = usageError(std::string(takesValue ? "missing value for " : "unknown option ") + std::string(option));
      return std::nullopt;
    }
    std::string value = argv[++i];
    if (option == "--port") {
      auto port = parsePort(value);
      if (!port) {
        exitCode = usageError("--port takes a number from 0 to 65535");
        return std::nullopt;
      }
      settings.port = *port;
    } else if (option == "--listen") {
      settings.address = value;
    } else if (option == "--trusted-proxy") {
      settings.trustedProxy = NetAddress::fromText(value);
      if (settings.trustedProxy.empty()) {
        exitCode = usageError("--trusted-proxy takes an IP address");
        return std::nullopt;
      }
    } else if (option == "--proxy-header") {
      settings.proxyHeader = proxyHeaderNamed(value);
      if (!settings.proxyHeader) {
        exitCode = usageError("--proxy-header takes X-Forwarded-For or Forwarded");
        return std::nullopt;
      }
    } else if (option == "--data") {
      settings.dataPath = value;
    } else if (option == "--data-limit") {
      // Up to a mebibyte short of 8 EiB in bytes; nine digits are ample.
      if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) {
        exitCode = usageError("--data-limit takes a number of MiB (0 for no limit)");
        return std::nullopt;
      }
      settings.dataLimitBytes = std::stoll(value) << 20;
    } else if (option == "--seed") {
      if (value != "demo") {
        exitCode = usageError("--seed takes demo");
        return std::nullopt;
      }
      settings.seedDemo = true;
    } else {
      settings.demoPassword = value;
    }
  }
  if (settings.seedDemo && settings.demoPassword.empty()) {
    exitCode = usageError("--seed demo needs the demo password: set PELMORA_SERVER_DEMO_PASSWORD or give --password");
    return std::nullopt;
  }
  // Which header the proxy writes is the deployment's to say: read a header it does not write,
  // and a client names its own source there.
  if (settings.trustedProxy.empty() != !settings.proxyHeader) {
    exitCode = usageError("--trusted-proxy and --proxy-header go together");
    return std::nullopt;
  }
  if (settings.dataPath.empty()) settings.dataPath = defaultDataPath();
  return settings;
}

bool isLoopback(const std::string& address) {
  return address == "::1" || address == "localhost" || address.rfind("127.", 0) == 0;
}

// The file and its log files hold password and token hashes: only their owner may read them (0600).
// SQLite gives new log files the permissions of the file; files from before, perhaps made
// readable by others, are narrowed here. A file of another user is refused: its owner, not this
// service, decides who reads it.
void prepareDataFile(const std::string& dataPath) {
  if (dataPath == ":memory:") return;
  std::filesystem::path folder = std::filesystem::path(dataPath).parent_path();
  if (!folder.empty() && !std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0700);
  }
  int fd = open(dataPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  for (const std::string& path : {dataPath, dataPath + "-wal", dataPath + "-shm"}) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) continue;
    if (status.st_uid != geteuid()) {
      throw std::runtime_error(path + " belongs to another user (uid " + std::to_string(status.st_uid) +
                               "): run the service as that user, or choose a file of your own with --data");
    }
    // Only taken away: a file its owner made read-only stays so, and is refused when opened.
    if ((status.st_mode & 077) != 0 && chmod(path.c_str(), status.st_mode & 0700) != 0)
      throw std::runtime_error("cannot make " + path + " readable by its owner only");
  }
}

void seed(HouseholdApi& api, const std::string& password) {
  std::string hash = Credentials::hashPassword(password, api.hashing());
  bool seeded = api.change([&](HouseholdStore& store) {
    if (store.hasUsers()) return false;
    seedDemo(store, hash);
    return true;
  });
  std::cerr << (seeded ? "pelmora-server: made the demo household; "
                       : "pelmora-server: the data file has accounts already, so no demo household was added; ")
            << "the demo sign-in is " << kDemoEmail << " with the demo password\n";
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto settings = parse(argc, argv, exitCode);
  if (!settings) return exitCode;

  // Standard error may be a pipe whose reader has gone: a failed write must not end the service.
  // (Sends to clients pass MSG_NOSIGNAL and never raise it.)
  std::signal(SIGPIPE, SIG_IGN);
  // Long answers are megabytes each, made and freed by the serving threads: mapped one by one,
  // their memory goes back to the system once they are written, rather than staying in a
  // thread's arena after a burst of slow readers.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);

  const StopSignals stopSignals;

  try {
    if (!isLoopback(settings->address)) {
      std::cerr << "pelmora-server: WARNING: listening on " << settings->address
                << " with plain HTTP: passwords and tokens cross the network unencrypted. Keep it behind a TLS proxy "
                   "and off untrusted networks.\n";
    }
    prepareDataFile(settings->dataPath);
    HouseholdApi::Options apiOptions;
    apiOptions.dataPath = settings->dataPath;
    if (settings->dataLimitBytes) apiOptions.storageCeilingBytes = *settings->dataLimitBytes;
    HouseholdApi api(apiOptions);
    if (settings->seedDemo) seed(api, settings->demoPassword);
    settings->demoPassword.assign(settings->demoPassword.size(), '\0');

    AccessLog log(stderr);
    HttpFrontend::Options httpOptions;
    httpOptions.address = settings->address;
    httpOptions.port = settings->port;
    if (settings->proxyHeader) httpOptions.trustedProxy = TrustedProxy{settings->trustedProxy, *settings->proxyHeader};
    httpOptions.observe = [&log](const Exchange& exchange) { log.write(exchange); };
    HttpFrontend frontend(api, httpOptions);
    std::cout << "listening on " << frontend.baseUrl() << std::endl;
    std::cerr << "pelmora-server: data in " << settings->dataPath << "; Ctrl-C stops it\n";

    stopSignals.wait();
    std::cerr << "pelmora-server: stopping\n";
    frontend.stop();
  } catch (const std::exception& error) {
    std::cerr << "pelmora-server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
