#include "platform/http/CurlTransport.h"

#include "platform/async/CancellationError.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/HttpError.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

namespace pelmora {

namespace {

// Upper bound on one wait of the transport thread; commands wake it at once anyway. Shorter when
// the stall time-out is short, so that a stall is seen soon after it runs out.
int idleWaitMs(const TransferLimits& limits) {
  const auto quarter = limits.stallTimeout.count() / 4;
  return static_cast<int>(std::clamp<std::int64_t>(quarter, 10, 1000));
}

// With no transfer under way there is nothing to time out: the thread sleeps until a command wakes
// it, so an idle program costs no wake-ups (bounded all the same, as a safeguard).
constexpr int kNothingToDoWaitMs = 60'000;

// The library, once something of it is held: only a transport that opened it makes one.
const CurlLibrary& curl() { return *CurlLibrary::get(); }

std::exception_ptr abandoned() { return std::make_exception_ptr(CancellationError("The request was abandoned.")); }

// Makes the failure handed to a waiting task. The error built by `make` is a temporary whose
// message text the stored copy shares; it ends here, before the failure reaches another thread,
// so that the last owner of that text is the task that catches it.
template <class Make>
std::exception_ptr failure(Make make) {
  return std::make_exception_ptr(make());
}

// Runs a callback without letting it take the transport thread down.
template <class Callback, class Value>
void deliver(const Callback& callback, Value value) noexcept {
  try {
    if (callback) callback(std::move(value));
  } catch (...) {
  }
}

struct Transfer {
  using Clock = std::chrono::steady_clock;

  CurlTransport::TransferId id = 0;
  TransferLimits limits;
  HttpRequest request;
  CurlTransport::OnResponse onResponse;
  CurlTransport::OnFailure onFailure;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpResponse response;
  // The bytes moved so far either way (header bytes counted as each line completes), and when that
  // count last changed.
  curl_off_t headerBytes = 0;
  curl_off_t moved = 0;
  Clock::time_point lastMove = Clock::now();

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // Both are made on the transport thread once libcurl is open; a transfer that never began holds
  // neither, and needs no libcurl to end.
  ~Transfer() {
    if (easy) curl().easy_cleanup(easy);
    if (headerList) curl().slist_free_all(headerList);
  }
};

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A value with CR or LF would end the header early and let its text forge further headers; a
// value such as a token comes from outside, so it is checked rather than trusted.
bool isSendable(const HttpHeader& header) {
  if (header.name.empty()) return false;
  for (char c : header.name) {
    if (!isTokenChar(c)) return false;
  }
  for (unsigned char c : header.value) {
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

bool appendHeader(curl_slist*& list, const std::string& line) {
  curl_slist* grown = curl().slist_append(list, line.c_str());
  if (!grown) return false;
  list = grown;
  return true;
}

// Builds the header list: the caller's fields, then the defaults the caller did not set.
bool buildHeaderList(Transfer& transfer, bool sendsBodyField) {
  const HttpHeaders& headers = transfer.request.headers;
  for (const HttpHeader& header : headers.entries()) {
    // libcurl sends "Name;" as a field with an empty value; "Name:" would remove the field.
    std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    if (!appendHeader(transfer.headerList, line)) return false;
  }
  if (!headers.contains("Accept") && !appendHeader(transfer.headerList, "Accept: application/json")) return false;
  if (!headers.contains("Content-Type")) {
    // Without a body, the form type libcurl would add to an empty POST is removed.
    const char* line = transfer.request.body ? "Content-Type: application/json" : "Content-Type:";
    if (sendsBodyField && !appendHeader(transfer.headerList, line)) return false;
  }
  return appendHeader(transfer.headerList, "Expect:");
}

// Counts the body while it arrives: a byte past the cap ends the transfer (a short count makes
// libcurl fail it), so an endless or huge answer never builds up in memory.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string& body = transfer.response.body;
  const size_t length = size * count;
  if (length > transfer.limits.maxBodyBytes - body.size()) return 0;
  if (body.empty()) {
    // Room for the announced length at once, rather than doubling up to it.
    curl_off_t announced = -1;
    curl().easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0 && static_cast<curl_off_t>(transfer.limits.maxBodyBytes) >= announced) {
      body.reserve(static_cast<size_t>(announced));
    }
  }
  body.append(data, length);
  return length;
}

// Ends a transfer on which no byte has moved either way for the stall time-out.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploaded, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto now = Transfer::Clock::now();
  const curl_off_t moved = static_cast<curl_off_t>(transfer.response.body.size()) + uploaded + transfer.headerBytes;
  if (moved != transfer.moved) {
    transfer.moved = moved;
    transfer.lastMove = now;
    return 0;
  }
  return now - transfer.lastMove >= transfer.limits.stallTimeout ? 1 : 0;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  auto& response = transfer.response;
  std::string_view line(data, size * count);
  transfer.headerBytes += static_cast<curl_off_t>(line.size());
  // Each status line opens a new block (after a 1xx answer); only the final block is kept.
  if (line.starts_with("HTTP/")) {
    response.headers = {};
    return size * count;
  }
  auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    response.headers.add(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  }
  return size * count;
}

bool sendsBodyField(const HttpRequest& request) {
  // POST, PUT and PATCH always carry a length, even when empty, as servers expect.
  return request.body || request.method == HttpMethod::Post || request.method == HttpMethod::Put ||
         request.method == HttpMethod::Patch;
}

bool configure(Transfer& transfer) {
  const HttpRequest& request = transfer.request;
  CURL* easy = transfer.easy;
  bool withBodyField = sendsBodyField(request);
  if (!buildHeaderList(transfer, withBodyField)) return false;
  bool ok = curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl().easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
  curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
  curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl().easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.limits.connectTimeout.count()));
  curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.limits.maxBodyBytes));
  curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  if (withBodyField) {
    static const std::string empty;
    const std::string& body = request.body ? *request.body : empty;
    curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl().easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  }
  // libcurl's own choice is GET, or POST once a body field is set; anything else is named.
  bool implied = request.method == (withBodyField ? HttpMethod::Post : HttpMethod::Get);
  if (!implied) {
    // libcurl keeps its own copy of the name.
    curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(methodName(request.method)).c_str());
  }
  return ok;
}

bool hasWebScheme(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    return url.size() >= scheme.size() && HttpHeaders::namesEqual(url.substr(0, scheme.size()), scheme);
  };
  return startsWith("http://") || startsWith("https://");
}

HttpError errorFor(CURLcode code, const HttpRequest& request) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Also what an answer that is not HTTP at all (or has no valid status line) gives; the
      // address was fine then.
      return hasWebScheme(request.url) ? HttpError::unreachable() : HttpError::invalidAddress();
    case CURLE_URL_MALFORMAT:
      return HttpError::invalidAddress();
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      return HttpError::insecure();
    default:
      return HttpError::unreachable();
  }
}

struct Command {
  CurlTransport::TransferId id = 0;
  std::unique_ptr<Transfer> transfer;  // set for a start, empty for a cancel
};

}  // namespace

struct CurlTransport::Impl {
  explicit Impl(TransferLimits limits) : limits(limits) {}

  TransferLimits limits;
  std::thread thread;

  std::mutex mutex;
  std::deque<Command> commands;
  bool stopping = false;
  TransferId nextId = 1;
  // Made by the transport thread once it has opened libcurl, and set under the mutex; kept until
  // the end. Empty before then, when nothing needs waking: the thread takes the queued commands
  // as it starts. `unusable` when libcurl could not be opened: every transfer fails.
  CURLM* multi = nullptr;
  bool unusable = false;

  // Owned by the transport thread alone.
  std::map<TransferId, std::unique_ptr<Transfer>> active;

  ~Impl() {
    if (multi) curl().multi_cleanup(multi);
  }

  void run();
  bool openMulti();
  void failQueued();
  // The multi handle to wake after a command was queued, if there is one yet; under the mutex.
  CURLM* wakeable() const { return stopping || unusable ? nullptr : multi; }
  void begin(std::unique_ptr<Transfer> transfer);
  void abort(TransferId id);
  void finishCompleted();
  void abandonAll();
  bool takeCommands(std::deque<Command>& out);
};

CurlTransport::CurlTransport(TransferLimits limits) : impl_(std::make_shared<Impl>(limits)) {
  // The thread holds the state too, so stopping from the thread itself cannot pull it away.
  impl_->thread = std::thread([impl = impl_] { impl->run(); });
}

CurlTransport::~CurlTransport() { stop(); }

CurlTransport::TransferId CurlTransport::start(HttpRequest request, OnResponse onResponse, OnFailure onFailure) {
  auto transfer = std::make_unique<Transfer>();
  transfer->limits = impl_->limits;
  transfer->request = std::move(request);
  transfer->onResponse = std::move(onResponse);
  transfer->onFailure = std::move(onFailure);
  TransferId id;
  CURLM* wake = nullptr;
  bool unusable = false;
  {
    std::lock_guard lock(impl_->mutex);
    id = impl_->nextId++;
    unusable = impl_->unusable;
    if (!impl_->stopping && !unusable) {
      transfer->id = id;
      impl_->commands.push_back({id, std::move(transfer)});
      wake = impl_->wakeable();
    }
  }
  if (transfer) {
    deliver(transfer->onFailure, unusable ? failure(&HttpError::unreachable) : abandoned());
    return id;
  }
  if (wake) curl().multi_wakeup(wake);
  return id;
}

void CurlTransport::cancel(TransferId id) {
  CURLM* wake = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopping || impl_->unusable) return;
    impl_->commands.push_back({id, nullptr});
    wake = impl_->wakeable();
  }
  if (wake) curl().multi_wakeup(wake);
}

void CurlTransport::stop() {
  CURLM* wake = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopping) return;
    wake = impl_->wakeable();
    impl_->stopping = true;
  }
  if (wake) curl().multi_wakeup(wake);
  if (impl_->thread.get_id() == std::this_thread::get_id()) {
    impl_->thread.detach();
    return;
  }
  impl_->thread.join();
}

bool CurlTransport::Impl::takeCommands(std::deque<Command>& out) {
  std::lock_guard lock(mutex);
  out.swap(commands);
  return stopping;
}

// Opening libcurl here rather than in the constructor keeps its loading off the thread that makes
// the transport, which at a program's start has the first window to build.
bool CurlTransport::Impl::openMulti() {
  CURLM* made = CurlLibrary::get() != nullptr ? curl().multi_init() : nullptr;
  std::lock_guard lock(mutex);
  multi = made;
  unusable = made == nullptr;
  return !unusable;
}

// Without libcurl every transfer fails as one that could not connect, those queued meanwhile too,
// except the ones cancelled meanwhile.
void CurlTransport::Impl::failQueued() {
  std::deque<Command> queued;
  takeCommands(queued);
  std::set<TransferId> cancelled;
  for (const Command& command : queued) {
    if (!command.transfer) cancelled.insert(command.id);
  }
  for (Command& command : queued) {
    if (command.transfer && !cancelled.contains(command.id)) {
      deliver(command.transfer->onFailure, failure(&HttpError::unreachable));
    }
  }
}

void CurlTransport::Impl::run() {
  if (!openMulti()) {
    failQueued();
    return;
  }
  std::deque<Command> batch;
  for (;;) {
    bool stop = takeCommands(batch);
    for (Command& command : batch) {
      if (command.transfer) {
        begin(std::move(command.transfer));
      } else {
        abort(command.id);
      }
    }
    batch.clear();
    if (stop) break;
    int running = 0;
    curl().multi_perform(multi, &running);
    finishCompleted();
    curl().multi_poll(multi, nullptr, 0, active.empty() ? kNothingToDoWaitMs : idleWaitMs(limits), nullptr);
  }
  abandonAll();
}

void CurlTransport::Impl::begin(std::unique_ptr<Transfer> transfer) {
  for (const HttpHeader& header : transfer->request.headers.entries()) {
    if (!isSendable(header)) {
      deliver(transfer->onFailure, failure(&HttpError::invalidRequest));
      return;
    }
  }
  transfer->easy = curl().easy_init();
  if (transfer->easy && !configure(*transfer)) {
    deliver(transfer->onFailure, failure(&HttpError::invalidAddress));
    return;
  }
  if (!transfer->easy || curl().multi_add_handle(multi, transfer->easy) != CURLM_OK) {
    deliver(transfer->onFailure, failure(&HttpError::unreachable));
    return;
  }
  transfer->lastMove = Transfer::Clock::now();
  TransferId id = transfer->id;
  active.emplace(id, std::move(transfer));
}

void CurlTransport::Impl::abort(TransferId id) {
  auto it = active.find(id);
  if (it == active.end()) return;
  // Removing an unfinished transfer closes its connection, so the server sees the client go.
  curl().multi_remove_handle(multi, it->second->easy);
  active.erase(it);
}

void CurlTransport::Impl::finishCompleted() {
  int left = 0;
  while (CURLMsg* message = curl().multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* privateData = nullptr;
    curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    auto* raw = reinterpret_cast<Transfer*>(privateData);
    CURLcode result = message->data.result;
    curl().multi_remove_handle(multi, message->easy_handle);  // invalidates `message`
    auto it = active.find(raw->id);
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    active.erase(it);
    if (result != CURLE_OK) {
      deliver(transfer->onFailure, failure([&] { return errorFor(result, transfer->request); }));
      continue;
    }
    long status = 0;
    curl().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    transfer->response.status = static_cast<int>(status);
    deliver(transfer->onResponse, std::move(transfer->response));
  }
}

void CurlTransport::Impl::abandonAll() {
  auto remaining = std::move(active);
  active.clear();
  for (auto& [id, transfer] : remaining) {
    curl().multi_remove_handle(multi, transfer->easy);
    deliver(transfer->onFailure, abandoned());
  }
  // Starts that were queued after the last pass never began.
  std::deque<Command> late;
  takeCommands(late);
  for (Command& command : late) {
    if (command.transfer) deliver(command.transfer->onFailure, abandoned());
  }
}

}  // namespace pelmora
