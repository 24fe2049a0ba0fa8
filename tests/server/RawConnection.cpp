/*
 * Drives the server from the client side over a plain loopback TCP socket, so tests control every
 * byte sent and when it is read. The constructor connects, send writes whole buffers, and the read
 * methods poll and recv into one string until a predicate on the text so far holds or a deadline
 * passes. They return whatever arrived by then, so callers check the text itself. Static helpers
 * take the status and single headers out of an answer's text.
 */
#include "tests/server/RawConnection.h"

#include "tests/support/Poll.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace pelmora::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Clamped at zero because a negative timeout makes poll wait forever; past the deadline poll must
// return at once.
int remainingMs(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Whether `text` holds a whole answer: its headers and as many body bytes as they announce.
bool complete(const std::string& text) {
  auto headerEnd = text.find("\r\n\r\n");
  if (headerEnd == std::string::npos) return false;
  // The search is case-sensitive, and a match after the header end is body text, so the answer
  // counts as complete once its headers are in.
  auto length = text.find("Content-Length: ");
  if (length == std::string::npos || length > headerEnd) return true;
  // 16 is the length of "Content-Length: " and stoul stops at the "\r". With headerEnd 40 and a
  // length of 5, 49 bytes are needed.
  std::size_t bodyLength = std::stoul(text.substr(length + 16));
  return text.size() >= headerEnd + 4 + bodyLength;
}

bool headComplete(const std::string& text) { return text.find("\r\n\r\n") != std::string::npos; }

}  // namespace

RawConnection::RawConnection(int port, int receiveBuffer) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connecting, so that the window the server sees is the small one from the start.
  if (fd_ >= 0 && receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot connect to the server");
}

RawConnection::~RawConnection() { close(fd_); }

// SIOCOUTQ reports bytes sent but not yet acknowledged by the peer on Linux, so zero means the
// server's side has received everything.
bool RawConnection::deliveredWithin(std::chrono::milliseconds timeout) {
  return Poll(timeout).until([this] {
    int unacknowledged = 0;
    return ioctl(fd_, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
  });
}

// send may write only part of the buffer, so it loops. MSG_NOSIGNAL turns a closed peer into a
// failed call instead of SIGPIPE.
bool RawConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Sends FIN while leaving the read half open for the answer.
void RawConnection::shutdownSending() { shutdown(fd_, SHUT_WR); }

std::string RawConnection::readAnswer(std::chrono::milliseconds timeout) { return readUntil(complete, timeout); }

std::string RawConnection::readHead(std::chrono::milliseconds timeout) { return readUntil(headComplete, timeout); }

std::string RawConnection::readAnswerSteadily(std::chrono::milliseconds timeout, std::size_t pieceBytes,
                                              std::chrono::milliseconds pause) {
  return readUntil(complete, timeout, pieceBytes, pause);
}

// Each recv takes at most pieceBytes, and the pause after each piece holds the client to a slow
// pace.
std::string RawConnection::readUntil(bool (*done)(const std::string&), std::chrono::milliseconds timeout,
                                     std::size_t pieceBytes, std::chrono::milliseconds pause) {
  auto deadline = SteadyClock::now() + timeout;
  std::string text;
  while (!done(text)) {
    pollfd wait{fd_, POLLIN, 0};
    // A timeout or a poll error ends the read with the partial text.
    if (poll(&wait, 1, remainingMs(deadline)) <= 0) break;
    char chunk[16384];
    ssize_t n = recv(fd_, chunk, std::min(sizeof chunk, pieceBytes), 0);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (pause.count() > 0) std::this_thread::sleep_for(pause);  // the client's pace
  }
  return text;
}

// Discards incoming data and returns true on end of stream or an error, and false if the deadline
// passes with nothing readable.
bool RawConnection::closedWithin(std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, remainingMs(deadline)) <= 0) return false;
    char chunk[4096];
    ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return true;
  }
}

std::string RawConnection::header(const std::string& answer, const std::string& name) {
  std::string head = answer.substr(0, answer.find("\r\n\r\n"));
  // The leading "\r\n" keeps the status line and header names that merely end in `name` from
  // matching; the +4 skips "\r\n" and ": ", so "\r\nRetry-After: 5\r\n" yields "5".
  auto at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  at += name.size() + 4;
  return head.substr(at, head.find("\r\n", at) - at);
}

int RawConnection::status(const std::string& answer) {
  // "HTTP/1.1 503 Busy" gives substr(9, 3) = "503"; anything not starting with "HTTP/1.1 ", or
  // shorter than 12 bytes, gives 0.
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
  return std::stoi(answer.substr(9, 3));
}

}  // namespace pelmora::testing
