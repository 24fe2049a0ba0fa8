#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace pelmora::testing {

// One loopback TCP connection that sends exactly the bytes it is given: for requests an HTTP
// client library would never send (chunked bodies over the limit, headers a byte at a time).
class RawConnection final {
 public:
  // `receiveBuffer`, when given, is the socket's receive buffer in bytes: a client that does not
  // read then stops the server's sending soon.
  explicit RawConnection(int port, int receiveBuffer = 0);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed or reset the connection.
  bool send(const std::string& bytes);
  // True once every byte sent has reached the server's side of the connection (its kernel has
  // acknowledged them), within `timeout`.
  bool deliveredWithin(std::chrono::milliseconds timeout);
  // Closes the sending side only: the server sees the end of the request stream, and the
  // connection can still read.
  void shutdownSending();
  // Everything that arrives until the first answer is complete (by its Content-Length), the
  // server closes, or `timeout` passes.
  std::string readAnswer(std::chrono::milliseconds timeout);
  // The same, taking at most `pieceBytes` at a time with a pause of `pause` after each: a client
  // that reads steadily, slowly.
  std::string readAnswerSteadily(std::chrono::milliseconds timeout, std::size_t pieceBytes,
                                 std::chrono::milliseconds pause);
  // Everything that arrives until an answer's headers are complete, the server closes, or
  // `timeout` passes: for answers that announce a length and send no body.
  std::string readHead(std::chrono::milliseconds timeout);
  // True when the server closes the connection within `timeout`.
  bool closedWithin(std::chrono::milliseconds timeout);
  // The status code of an answer's first line, 0 for none.
  static int status(const std::string& answer);
  // The value of the header `name` (as written) in an answer's head, or "" when it has none.
  static std::string header(const std::string& answer, const std::string& name);

 private:
  std::string readUntil(bool (*done)(const std::string&), std::chrono::milliseconds timeout,
                        std::size_t pieceBytes = 16384, std::chrono::milliseconds pause = {});

  int fd_ = -1;
};

}  // namespace pelmora::testing
