/*
 * Builds the fault server on plain POSIX sockets on loopback. The constructor binds an ephemeral
 * port and starts an acceptor thread, which starts one thread per accepted connection. Each
 * connection thread reads one request, records it, hands the handler a SocketConnection, and
 * closes the socket. The shared stopping flag, checked by every poll loop, is how the destructor
 * ends accepting, reading, sending and stalling before it joins the threads.
 */
#include "tests/support/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pelmora::testing {

namespace {

// Every wait polls in slices this long, so each loop notices stopping within about 20 ms.
constexpr int kPollMs = 20;
// Reading stops once this many bytes are buffered, even if the head or body is incomplete.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

// Covers the statuses tests use; any other status gets the phrase "Status".
std::string reasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 302:
      return "Found";
    case 401:
      return "Unauthorized";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// The value of a Content-Length line in `head`, or 0.
std::size_t contentLength(const std::string& head) {
  // Lowercasing keeps every length unchanged, so the offset found also applies to head; 16 is the
  // length of "\ncontent-length:". Requiring the newline keeps the request line from matching, and
  // an unparsable value gives 0.
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto at = lower.find("\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoull(head.c_str() + at + 16, nullptr, 10));
}

}  // namespace

struct FaultServer::Impl {
  Handler handler;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::thread acceptor;

  mutable std::mutex mutex;
  std::vector<RawRequest> requests;
  std::vector<std::thread> connections;

  void acceptLoop();
  void serve(int fd);
  bool readRequest(int fd, RawRequest& request);
};

namespace {

// Every write goes through poll, so a client that never reads holds a send only until the server
// stops.
class SocketConnection final : public FaultConnection {
 public:
  SocketConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

  bool send(const std::string& bytes) override {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      if (stopping_) return false;
      pollfd entry{fd_, POLLOUT, 0};
      if (::poll(&entry, 1, kPollMs) <= 0) continue;
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      // An error or a zero count means the client is gone; MSG_NOSIGNAL keeps a closed peer from
      // raising SIGPIPE.
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Each byte is its own send, followed by the sleep, including after the last byte.
  bool drip(const std::string& bytes, std::chrono::milliseconds interval) override {
    for (char c : bytes) {
      if (!send(std::string(1, c))) return false;
      std::this_thread::sleep_for(interval);
    }
    return true;
  }

  // Sends 64 KiB pieces with the last one cut short: for total 150000 that is 65536, 65536 and
  // 18928 bytes.
  bool flood(std::size_t total) override {
    const std::string piece(64 * 1024, '0');
    for (std::size_t sent = 0; sent < total; sent += piece.size()) {
      if (!send(piece.substr(0, std::min(piece.size(), total - sent)))) return false;
    }
    return true;
  }

  // Reads and discards whatever the client sends, so the client's writes never back up; it returns
  // on hang-up, on a read error or on stop.
  void stall() override {
    char buffer[256];
    while (!stopping_) {
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, kPollMs) <= 0) continue;
      if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return;  // the client hung up
    }
  }

  // A zero linger timeout makes the close in serve end the connection with a reset; nothing is
  // sent here.
  void reset() override {
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }

 private:
  int fd_;
  const std::atomic<bool>& stopping_;
};

}  // namespace

// Port 0 lets the kernel pick a free port, which getsockname reads back. The acceptor holds a raw
// Impl pointer, which stays valid because the destructor joins the acceptor first.
FaultServer::FaultServer(Handler handler) : impl_(std::make_shared<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (impl_->listener < 0) throw std::runtime_error("no socket");
  int yes = 1;
  ::setsockopt(impl_->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(impl_->listener, 64) != 0) {
    ::close(impl_->listener);
    throw std::runtime_error("cannot listen on loopback");
  }
  socklen_t length = sizeof address;
  ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length);
  impl_->port = ntohs(address.sin_port);
  impl_->acceptor = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

// Setting stopping ends every loop. The acceptor is joined first so no new thread appears, then
// the connection threads are swapped out under the lock and joined outside it, and only then is
// the listener closed.
FaultServer::~FaultServer() {
  impl_->stopping = true;
  impl_->acceptor.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(impl_->mutex);
    connections.swap(impl_->connections);
  }
  for (auto& connection : connections) connection.join();
  ::close(impl_->listener);
}

int FaultServer::port() const { return impl_->port; }

std::string FaultServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::vector<RawRequest> FaultServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// For example, answer(401, "no") starts with "HTTP/1.1 401 Unauthorized" and sends Content-Length
// 2. Each line in extraHeaders must end with its own CRLF, because only the blank line follows.
std::string FaultServer::answer(int status, const std::string& body, const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonFor(status) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" +
         body;
}

void FaultServer::Impl::acceptLoop() {
  while (!stopping) {
    pollfd entry{listener, POLLIN, 0};
    if (::poll(&entry, 1, kPollMs) <= 0) continue;
    int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex);
    connections.emplace_back([this, fd] { serve(fd); });
  }
}

bool FaultServer::Impl::readRequest(int fd, RawRequest& request) {
  std::string data;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  while (!stopping && data.size() < kMaxRequestBytes) {
    // With headEnd at 100 and a Content-Length of 5, the request is complete at 109 bytes.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, kPollMs) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) wanted = contentLength(data.substr(0, headEnd + 2));
    }
  }
  // Fails without a full head; a body cut short by stop or by the size cap is returned as far as
  // it got.
  if (headEnd == std::string::npos) return false;
  const std::size_t lineEnd = data.find("\r\n");
  const std::string line = data.substr(0, lineEnd);
  const std::size_t space = line.find(' ');
  request.method = line.substr(0, space);
  // The target lies between the first and the last space of the request line.
  request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
  request.head = data.substr(lineEnd + 2, headEnd - lineEnd - 2);
  request.body = data.substr(headEnd + 4, wanted);
  return true;
}

// The request is recorded before the handler runs, so requests() shows it even while the handler
// stalls. A connection that never sends a full head is closed unrecorded, and the handler is not
// called.
void FaultServer::Impl::serve(int fd) {
  RawRequest request;
  if (readRequest(fd, request)) {
    {
      std::lock_guard lock(mutex);
      requests.push_back(request);
    }
    SocketConnection connection(fd, stopping);
    handler(request, connection);
  }
  ::close(fd);
}

}  // namespace pelmora::testing
