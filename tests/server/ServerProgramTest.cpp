/*
 * Starts the server as its own process through ServerProcess, talks to it over HTTP with
 * ApiCaller, ends it with a chosen signal, and then checks its exit status, the modes of its files
 * and what it wrote to the errors log. Every launch in a test uses the fixture's arguments(), so
 * each one points at the same data file. That is how a second start checks what the first one
 * kept. Some tests read /proc for the server's pid to see its memory and its environment. When the
 * test runs as root, some tests change owners or start the program under another user.
 */
#include "tests/server/ServerHarness.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace pelmora::testing {
namespace {

// The program itself: its command line, its file and what survives a stop or a kill.
class ServerProgramTest : public ::testing::Test {
 protected:
  // Every launch gets the same data file in the fixture's temporary folder, so a later start in
  // the same test reopens what an earlier one left. Extra options go after these. The first line
  // is matched against any port number, because port 0 is passed.
  std::vector<std::string> arguments(std::vector<std::string> more = {}) const {
    std::vector<std::string> all{"--port", "0", "--data", dataFile.string()};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }

  // A refused sign-in is recorded as a failure and gives an empty token, so the test goes on
  // instead of throwing on a missing "accessToken".
  static std::string signIn(ApiCaller& api, const std::string& email, const std::string& password) {
    Answer answer = api.call("POST", "/auth/login", "", Json{{"email", email}, {"password", password}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.status == 200 ? answer.json().at("accessToken").get<std::string>() : "";
  }

  // The data file sits in a "data" subfolder that nothing here creates. Its mode and its folder's
  // mode are checked after the server has run.
  TempFolder folder;
  std::filesystem::path dataFile = folder.path() / "data" / "household.db";
  // The errors log that the tests read after the server has stopped.
  std::filesystem::path errors = folder.path() / "errors.log";
};

// The first run stores a grocery and a place. The second run on the same file must still accept
// the first run's token and password, and must return both records.
TEST_F(ServerProgramTest, KeepsEverythingAcrossAStopAndAStart) {
  std::string token;
  {
    ServerProcess server(arguments(), errors);
    EXPECT_TRUE(std::regex_match(server.firstLine(), std::regex(R"(listening on http://127\.0\.0\.1:[0-9]+/api/v1)")))
        << server.firstLine();
    ApiCaller api(server.baseUrl());
    token = api.signUp("robin@example.com", "Robin", "correct horse").at("accessToken");
    EXPECT_EQ(api.call("POST", "/groceries", token, Json{{"name", "Milk"}, {"quantity", "2 l"}}).status, 201);
    EXPECT_EQ(api.call("POST", "/places", token,
                       Json{{"name", "Home"}, {"latitude", 1.5}, {"longitude", 2}, {"radiusMeters", 80}})
                  .status,
              201);
    // A SIGTERM must end the server with status 0.
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  // Only the permission bits are compared: the folder must be exactly 0700 and the file exactly
  // 0600.
  EXPECT_EQ(std::filesystem::status(dataFile.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(std::filesystem::status(dataFile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    ServerProcess server(arguments(), errors);
    ApiCaller api(server.baseUrl());
    // This token was issued before the restart and is still accepted.
    EXPECT_EQ(api.call("GET", "/groceries", token).json().at(0).at("name"), "Milk");
    std::string again = signIn(api, "robin@example.com", "correct horse");
    EXPECT_EQ(api.call("GET", "/places", again).json().at(0).at("radiusMeters"), 80);
    // SIGINT must also end the server with status 0.
    EXPECT_EQ(server.stop(SIGINT), 0);
  }
  std::string log = readFile(errors);
  // The log holds a line for each request, but neither the password nor the token may appear in
  // it.
  EXPECT_NE(log.find("method=POST route=/groceries status=201 duration_ms="), std::string::npos) << log;
  EXPECT_EQ(log.find("correct horse"), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
}

// Eight writers post groceries as fast as they can while the server is killed. Every id the server
// answered with 201 must be there after a restart.
TEST_F(ServerProgramTest, AKillDuringABurstOfWritesLosesNothingAcknowledged) {
  std::string token;
  std::set<std::string> acknowledged;
  {
    ServerProcess server(arguments(), errors);
    token = ApiCaller(server.baseUrl()).signUp("robin@example.com").at("accessToken");
    // The main thread sets stopping. The set of acknowledged ids is guarded by mutex, and the
    // condition variable wakes the waiting main thread.
    std::atomic<bool> stopping = false;
    std::mutex mutex;
    std::condition_variable someAcknowledged;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 8; ++writer) {
      writers.emplace_back([&, writer] {
        ApiCaller api(server.baseUrl());
        // Each name combines the writer and its counter, for example "item 3-41", so no two posts
        // are alike.
        for (int n = 0; !stopping; ++n) {
          Answer answer =
              api.call("POST", "/groceries", token,
                       Json{{"name", "item " + std::to_string(writer) + "-" + std::to_string(n)}, {"quantity", ""}});
          // Any status other than 201 ends this writer. That also happens to every writer whose
          // call is cut off by the kill.
          if (answer.status != 201) return;  // the server is gone
          std::lock_guard lock(mutex);
          // An id counts as acknowledged only after its 201 has arrived. A write the server kept
          // but never answered is not in this set.
          acknowledged.insert(answer.json().at("id").get<std::string>());
          someAcknowledged.notify_all();
        }
      });
    }
    // Killed in the middle of the burst: once a good number of writes are acknowledged (bounded,
    // so a server that acknowledges nothing fails the test below rather than hanging it).
    {
      std::unique_lock lock(mutex);
      // The wait ends after 200 acknowledgements or after 120 seconds, whichever comes first. On a
      // timeout the test goes on with what it has.
      someAcknowledged.wait_for(lock, std::chrono::seconds(120), [&] { return acknowledged.size() >= 200; });
    }
    // ServerProcess reports death by signal as 128 plus the signal, so a SIGKILL gives 137.
    EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
    // This is set only after the kill, so the writers keep posting right up to it.
    stopping = true;
    for (auto& writer : writers) writer.join();
  }
  // At least 21 acknowledged writes are needed, or the check below would show little.
  ASSERT_GT(acknowledged.size(), 20u);
  ServerProcess server(arguments(), errors);
  std::set<std::string> stored;
  for (const Json& item : ApiCaller(server.baseUrl()).call("GET", "/groceries", token).json())
    stored.insert(item.at("id").get<std::string>());
  // Only acknowledged ⊆ stored is checked. The store may also hold writes whose answers were lost
  // in the kill.
  for (const std::string& id : acknowledged) EXPECT_TRUE(stored.count(id)) << id << " was acknowledged and is gone";
}

TEST_F(ServerProgramTest, TheDemoHouseholdNeedsAPasswordAndFillsOnlyAnEmptyDatabase) {
  // Without the password variable, the demo seed ends the program with status 2, and the message
  // names the variable.
  EXPECT_EQ(ServerProcess::run(arguments({"--seed", "demo"}), errors), 2);
  EXPECT_NE(readFile(errors).find("PELMORA_SERVER_DEMO_PASSWORD"), std::string::npos);
  // The second run opens a file that already holds the demo household. The counts must stay at 3
  // members and 5 groceries, so the seed must not add them again.
  for (int run = 0; run < 2; ++run) {
    ServerProcess server(arguments({"--seed", "demo"}), errors, {"PELMORA_SERVER_DEMO_PASSWORD=demo secret"});
    ApiCaller api(server.baseUrl());
    std::string token = signIn(api, "demo@example.com", "demo secret");
    EXPECT_EQ(api.call("GET", "/household", token).json().at("members").size(), 3u);
    EXPECT_EQ(api.call("GET", "/groceries", token).json().size(), 5u) << "run " << run;
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  // The demo password itself must never reach the log.
  EXPECT_EQ(readFile(errors).find("demo secret"), std::string::npos);
}

TEST_F(ServerProgramTest, AnotherAddressIsServedWithAWarningAboutPlainHttp) {
  // Listening on all addresses still starts the server. The warning about plain HTTP and TLS goes
  // to the errors log.
  ServerProcess server(arguments({"--listen", "0.0.0.0"}), errors);
  EXPECT_TRUE(std::regex_match(server.firstLine(), std::regex(R"(listening on http://0\.0\.0\.0:[0-9]+/api/v1)")))
      << server.firstLine();
  EXPECT_EQ(server.stop(SIGTERM), 0);
  EXPECT_NE(readFile(errors).find("WARNING"), std::string::npos);
  EXPECT_NE(readFile(errors).find("TLS"), std::string::npos);
}

namespace fs = std::filesystem;

// fs::perms::all covers only the 0777 bits, so set-id and sticky bits are left out of the
// comparison.
fs::perms modeOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

// A line of /proc/PID/status in kibibytes ("VmRSS", "VmHWM").
long memoryKiB(pid_t pid, const std::string& key) {
  // The field is found by "key:". std::stol skips the whitespace after it and stops at " kB", so
  // "VmRSS:\t  123456 kB" gives 123456. The result is -1 when the key is missing.
  std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
  auto at = status.find(key + ":");
  return at == std::string::npos ? -1 : std::stol(status.substr(at + key.size() + 1));
}

TEST_F(ServerProgramTest, LooseModesAreNarrowedAndAnotherUsersFileIsRefused) {
  // A first run only creates the file. Its stop status is not checked here.
  ServerProcess(arguments(), errors).stop(SIGTERM);
  // The database file and the two sidecar files that sit next to it with "-wal" and "-shm" added
  // to its name.
  const fs::path files[] = {dataFile, dataFile.string() + "-wal", dataFile.string() + "-shm"};
  for (const fs::path& file : files) {
    if (!fs::exists(file)) std::ofstream(file).flush();  // an empty log is a valid, empty one
    // Each file is opened up to 0644. The next start must narrow each one to 0600 before it says
    // it listens.
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  {
    ServerProcess server(arguments(), errors);
    // rfind at position 0 is a prefix test: the server must have printed "listening on " first.
    ASSERT_EQ(server.firstLine().rfind("listening on ", 0), 0u) << readFile(errors);
    for (const fs::path& file : files) {
      EXPECT_EQ(modeOf(file), fs::perms::owner_read | fs::perms::owner_write) << file;
    }
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  // Handing the file to another owner needs root, so without it only the narrowing part runs.
  if (geteuid() != 0) GTEST_SKIP() << "giving the file to another user needs root";
  ASSERT_EQ(chown(dataFile.c_str(), 65534, 65534), 0);
  // With the file owned by uid 65534, the start fails with status 1 and a message about ownership.
  EXPECT_EQ(ServerProcess::run(arguments(), errors), 1);
  EXPECT_NE(readFile(errors).find("belongs to another user"), std::string::npos) << readFile(errors);
}

TEST_F(ServerProgramTest, AFileThatCannotBeWrittenStopsTheStartWithAMessage) {
  ServerProcess(arguments(), errors).stop(SIGTERM);
  // With the file at 0400, a writable open fails for its owner. Root would bypass this, which is
  // why root gets a launcher below.
  fs::permissions(dataFile, fs::perms::owner_read);
  // Root writes whatever the mode says: the program then runs as an unprivileged user who owns
  // the file and its folder.
  std::vector<std::string> launcher;
  if (geteuid() == 0) {
    // The temporary folder, the data folder and the file all go to uid 65534. The server started
    // as that user then owns them but can only read the file.
    for (const fs::path& path : {folder.path(), dataFile.parent_path(), dataFile}) {
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0) << path;
    }
    launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  ServerProcess server(arguments(), errors, {}, launcher);
  // An empty first line means the program never reported listening before it ended.
  EXPECT_EQ(server.firstLine(), "") << "it must not say it listens";
  EXPECT_EQ(server.wait(), 1);
  EXPECT_NE(readFile(errors).find("cannot be written"), std::string::npos) << readFile(errors);
}

TEST_F(ServerProgramTest, TheDemoPasswordLeavesTheProcessEnvironment) {
  ServerProcess server(arguments({"--seed", "demo"}), errors, {"PELMORA_SERVER_DEMO_PASSWORD=demo-secret-in-proc"});
  ASSERT_EQ(server.firstLine().rfind("listening on ", 0), 0u) << readFile(errors);
  // /proc/PID/environ holds the process's current environment block, NUL-separated.
  std::string environment = readFile("/proc/" + std::to_string(server.pid()) + "/environ");
  // Finding PATH shows that the read worked. Without it, the absence of the secret below would
  // prove nothing.
  EXPECT_NE(environment.find("PATH="), std::string::npos) << "the environment was read";
  EXPECT_EQ(environment.find("demo-secret-in-proc"), std::string::npos);
  EXPECT_EQ(server.stop(SIGTERM), 0);
}

// The real password hashing: each check takes 64 MiB. A flood of twelve wrong sign-ins at once
// must not take that twelve times over, and the other routes are answered beside it. (That they
// never wait behind the checks is shown with the checks held, in the sign-in queue's test.) One
// source holds only its share of the queue's places: past it a sign-in is told to come back.
TEST_F(ServerProgramTest, ALoginFloodIsHashedAFewAtATime) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer intercepts every block copy of the hashing: a flood would take minutes";
#endif
  // AddressSanitizer would keep freed hashing memory in its quarantine and count it as used.
  ServerProcess server(arguments(), errors, {"ASAN_OPTIONS=quarantine_size_mb=1:detect_leaks=0"});
  // Sixty seconds per call is for the sign-up and the reads below, which run beside the flood.
  ApiCaller api(server.baseUrl(), std::chrono::seconds(60));
  std::string token = api.signUp("robin@example.com").at("accessToken");
  // The resident size after sign-up is the baseline for the peak below.
  long before = memoryKiB(server.pid(), "VmRSS");

  std::vector<std::thread> flood;
  for (int i = 0; i < 12; ++i) {
    flood.emplace_back([&] {
      // The last of twelve waits for five rounds of hashing before its own, seconds each on a busy
      // sanitised build: what is checked here is the memory, not the wait.
      ApiCaller attacker(server.baseUrl(), std::chrono::seconds(300));
      Answer answer =
          attacker.call("POST", "/auth/login", "", Json{{"email", "robin@example.com"}, {"password", "wrong guess"}});
      // 401 means the wrong password was checked. 503 means this source was over its share of the
      // queue and was told to come back.
      EXPECT_TRUE(answer.status == 401 || answer.status == 503) << answer.status;
    });
  }
  // Ten reads during the flood must all be answered with 200.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(api.call("GET", "/groceries", token).status, 200);
  for (auto& attacker : flood) attacker.join();
  // VmHWM is the highest resident size the process has reached, so it captures the flood's peak
  // even after the memory is freed.
  long peak = memoryKiB(server.pid(), "VmHWM");
  EXPECT_EQ(server.stop(SIGTERM), 0);

  // 400 MiB allows about six 64 MiB checks at once. Twelve at once would be 768 MiB.
  EXPECT_LT((peak - before) / 1024, 400) << "peak " << peak / 1024 << " MiB, before " << before / 1024 << " MiB";
}

TEST_F(ServerProgramTest, BadOptionsStopAtOnceWithStatusTwo) {
  // Each option list is passed on its own, without the fixture's port and data arguments. Every
  // one of them must end the program with status 2.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--port", "65536"},
                                                                                   {"--seed", "lots"},
                                                                                   {"--frobnicate"},
                                                                                   {"--trusted-proxy", "127.0.0.1"},
                                                                                   {"--proxy-header", "X-Real-IP"}}) {
    EXPECT_EQ(ServerProcess::run(bad, errors), 2) << bad.front();
  }
}

}  // namespace
}  // namespace pelmora::testing
