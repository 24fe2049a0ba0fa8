#pragma once

#include "server/api/ApiRequest.h"
#include "server/api/Credentials.h"
#include "server/api/EmailAddress.h"
#include "server/api/GuessLimiter.h"
#include "server/api/NetworkKey.h"
#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/api/SignInLimiter.h"
#include "server/storage/Checkpointer.h"
#include "server/storage/LogGate.h"
#include "server/storage/Database.h"

#include "platform/time/Clock.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::server {

struct Call;
struct HouseholdApiRoute;

// Where one request goes, found once from its method and path and handed on with it.
struct RouteMatch {
  const HouseholdApiRoute* route = nullptr;  // none: `refusal` answers the request
  std::vector<std::string> params;           // the path's ":id" parts, as sent
  std::optional<Reply> refusal;              // a malformed or unknown address, or a method it lacks

  // Slow and memory-hungry: admitted first (admitPasswordCheck), then hashed apart,
  // `concurrentHashes()` at a time (finishPasswordCheck).
  bool hashesPassword() const;
  // A bearer token decides before anything else.
  bool needsMember() const;
};

// A sign-in or sign-up on its way to a password hash: its body read, its bounds and the guessing
// limits checked, and nothing hashed yet.
struct PasswordCheck {
  std::optional<Reply> answer;  // refused before any hash: the answer
  bool knownSource = false;     // a sign-in from a source its account has signed in from
  NetworkKey source;            // whose place and turn it takes among the hashes

  // What the hash needs.
  EmailAddress::Forms address;
  std::string name;
  std::string password;
  std::optional<SignInGuess> guess;  // a sign-in's counted check
  std::int64_t admittedMs = 0;
};

// The household service's routes over its SQLite store: accounts and token pairs, households
// with their members and invitations, budget, calendar, groceries, places, positions and
// arrival/departure events. Every authenticated route answers a missing, unknown or expired
// bearer token with 401 and a "WWW-Authenticate: Bearer" challenge; refusals carry
// {"error": text} and change nothing, since every request runs in one transaction.
// Safe to call from any number of threads. Each caller works on a database connection of its
// own, so reads run side by side (a file in WAL mode lets them beside the one writer); writes
// take turns. Password hashing runs outside any transaction, a few checks at a time: each takes
// tens of megabytes.
class HouseholdApi final {
 public:
  struct Options {
    std::string dataPath = ":memory:";
    std::shared_ptr<const Clock> clock;  // the system clock when empty
    PasswordHashing hashing = PasswordHashing::interactive();
    TokenLifetimes tokens;
    // Password hashes computed at once; the other sign-ins wait their turn.
    int concurrentHashes = 2;
    // Data in the file past which new records are refused with 507 (see HouseholdStore); zero for
    // none. A household server's disk, not a data centre's.
    std::int64_t storageCeilingBytes = std::int64_t{1} << 30;
    GuessLimits limits;
    // Told the cause of every 500, whose answer only says that something went wrong; standard
    // error when empty.
    std::function<void(const std::string&)> reportFault;
  };

  // Throws DatabaseError when the data file cannot be opened or written.
  explicit HouseholdApi(Options options);
  ~HouseholdApi();
  HouseholdApi(const HouseholdApi&) = delete;
  HouseholdApi& operator=(const HouseholdApi&) = delete;

  // The route for a method and a path below the base path. HEAD goes where GET goes; a path
  // that has other methods is refused with 405 and an "Allow" list.
  static RouteMatch resolve(std::string_view method, std::string_view path);
  Reply handle(const ApiRequest& request, const RouteMatch& match);
  Reply handle(const ApiRequest& request) { return handle(request, resolve(request.method, request.path)); }
  // What can be answered from the route and the token alone, before a body is read: the route's
  // refusal, or a missing or invalid token. Nothing when the request needs its body.
  std::optional<Reply> screen(const ApiRequest& request, const RouteMatch& match);
  // The household of the request's bearer token, or nothing when it has no valid one: a cheap
  // read that lets the front end share its threads between households before the request runs.
  std::optional<std::int64_t> householdOf(const ApiRequest& request);
  int concurrentHashes() const { return options_.concurrentHashes; }
  // A password route in two steps, so that nothing the limits refuse ever waits for a hash: the
  // checks of bounds and limits, cheap, and then the hash with what follows it. A check admitted
  // and never finished (its client left, or the queue was full) is given back with dropPasswordCheck().
  PasswordCheck admitPasswordCheck(const ApiRequest& request, const RouteMatch& match);
  Reply finishPasswordCheck(const ApiRequest& request, const RouteMatch& match, PasswordCheck& check);
  void dropPasswordCheck(const PasswordCheck& check);
  // Logs a fault whose answer says only that something went wrong.
  void reportFault(const std::string& cause) const { options_.reportFault(cause); }

  // Runs `work` on the store in one write transaction; writes take turns. A transaction rolled
  // back may have started blocks of ids that the file does not keep: they are forgotten.
  template <class Work>
  decltype(auto) change(Work&& work) {
    LogGate::Pass pass(logGate_);
    Lease lease(*this);
    std::lock_guard lock(writeMutex_);
    try {
      return lease->db->transaction(true, [&]() -> decltype(auto) { return work(*lease->store); });
    } catch (...) {
      ledger_->ids.forget();
      throw;
    }
  }

  // Runs `work` on the store in one read transaction, beside other reads and the writer. It passes
  // no gate: a cut of the log waits for the reads that began before it, never holds one back.
  template <class Work>
  decltype(auto) read(Work&& work) {
    Lease lease(*this);
    return lease->db->transaction(false, [&]() -> decltype(auto) { return work(*lease->store); });
  }

  // Whether a read may wait inside its transaction (for room for its answer): not while the log
  // waits for the transactions inside to end so that it can be cut back.
  bool readsMayWait() const { return !logGate_.closed(); }
  // `told` is called whenever reads waiting inside their transactions must stop waiting (see
  // LogGate::onClose()); it must not start a transaction itself.
  void onReadsMustEnd(std::function<void()> told) { logGate_.onClose(std::move(told)); }

  const PasswordHashing& hashing() const { return options_.hashing; }

 private:
  using Route = HouseholdApiRoute;
  static const std::vector<Route>& routes();

  // One connection with its prepared statements, used by one caller at a time.
  struct Connection {
    std::unique_ptr<Database> db;
    std::unique_ptr<HouseholdStore> store;
  };
  // A connection taken from the idle ones (or opened) for the life of one call.
  class Lease {
   public:
    explicit Lease(HouseholdApi& api);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() const { return connection_.get(); }

   private:
    HouseholdApi& api_;
    std::unique_ptr<Connection> connection_;
  };
  std::unique_ptr<Connection> openConnection();

  Reply run(const Route& route, Call& call);
  // Runs `step` with refusals and faults answered as handle() answers them.
  template <class Step>
  Reply guarded(const ApiRequest& request, const Route& route, Step&& step);
  static std::optional<std::int64_t> authenticate(HouseholdStore& store, const TokenHash& token);
  // A 429 telling the client to come back in `waitMs`.
  static Reply tooMany(std::int64_t waitMs, const char* message);
  const std::string& dummyHash();
  bool verifyPassword(const std::string& hash, const std::string& password);
  std::string hashPassword(const std::string& password);
  // What the data file keeps of the members' sources, into the sign-in limits.
  void recallMembers(Database& db);

  PasswordCheck admitSignIn(Call& call);
  Reply signIn(PasswordCheck& check);
  PasswordCheck admitSignUp(Call& call);
  Reply signUp(PasswordCheck& check);
  Reply refresh(Call& call);
  Reply logout(Call& call);
  Reply deleteAccount(Call& call);
  Reply budgetSummary(Call& call);
  Reply listTransactions(Call& call);
  Reply createTransaction(Call& call);
  Reply listEvents(Call& call);
  Reply getEvent(Call& call);
  Reply createEvent(Call& call);
  Reply updateEvent(Call& call);
  Reply deleteEvent(Call& call);
  Reply listGroceries(Call& call);
  Reply addGrocery(Call& call);
  Reply updateGrocery(Call& call);
  Reply deleteGrocery(Call& call);
  Reply clearCompletedGroceries(Call& call);
  Reply clearGroceries(Call& call);
  Reply getHousehold(Call& call);
  Reply renameHousehold(Call& call);
  Reply createInvite(Call& call);
  Reply acceptInvite(Call& call);
  Reply checkInvite(Call& call);
  // An invite code as typed, on its way past the guessing limits; `answer` is set when it goes no
  // further (no sign-in, too many wrong codes, or a code that lets nobody in).
  struct CodeGuess {
    std::optional<Reply> answer;
    TokenHash token{};
    std::int64_t userId = 0;
    std::string code;
    std::optional<InviteRecord> invite;
    GuessKey account{};
    GuessKey source{};
    GuessKey home{};
    std::int64_t nowMs = 0;
  };
  // Joining and checking a code count as the same guesses: checking is no way around the limits.
  CodeGuess guessCode(Call& call);
  Reply leave(Call& call);
  Reply removeMember(Call& call);
  Reply memberHistory(Call& call);
  Reply memberLocations(Call& call);
  Reply geofenceEvents(Call& call);
  Reply uploadLocation(Call& call);
  Reply listPlaces(Call& call);
  Reply createPlace(Call& call);
  Reply updatePlace(Call& call);
  Reply deletePlace(Call& call);

  static Json familyJson(HouseholdStore& store, std::int64_t householdId, std::int64_t viewerId);

  Options options_;
  bool inMemory_ = false;  // one private database: a single connection, taken in turns
  std::mutex poolMutex_;
  std::condition_variable connectionFreed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::mutex writeMutex_;
  std::counting_semaphore<> hashSlots_;
  SignInLimiter signIns_;
  GuessLimiter codeGuesses_;
  GuessLimiter signUps_;
  std::shared_ptr<StoreLedger> ledger_;         // what the stores on every connection share
  LogGate logGate_;                             // every write passes it (see Checkpointer)
  std::unique_ptr<Checkpointer> checkpointer_;  // declared last: stopped before the connections close
  std::once_flag dummyHashOnce_;
  std::string dummyHash_;
};

}  // namespace pelmora::server
