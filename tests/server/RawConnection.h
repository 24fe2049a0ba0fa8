#pragma once

#include <chrono>
#include <string>

namespace pelmora::testing {

// One loopback TCP connection that sends exactly the bytes it is given: for requests an HTTP
// client library would never send (chunked bodies over the limit, headers a byte at a time).
class RawConnection final {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed or reset the connection.
  bool send(const std::string& bytes);
  // Everything that arrives until the first answer is complete (by its Content-Length), the
  // server closes, or `timeout` passes.
  std::string readAnswer(std::chrono::milliseconds timeout);
  // True when the server closes the connection within `timeout`.
  bool closedWithin(std::chrono::milliseconds timeout);
  // The status code of an answer's first line, 0 for none.
  static int status(const std::string& answer);

 private:
  int fd_ = -1;
};

}  // namespace pelmora::testing
