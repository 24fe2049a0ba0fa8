#include "tests/server/RawConnection.h"
#include "tests/server/ServerHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;

// How requests are framed and what the service makes of the edges of HTTP/1.1, over raw sockets.
class ServerFramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    token = server.api().signUp("robin@example.com").at("accessToken");
    std::string id =
        server.api().call("POST", "/groceries", token, Json{{"name", "Milk"}, {"quantity", ""}}).json().at("id");
    server.api().call("PUT", "/groceries/" + id, token, Json{{"name", "Milk"}, {"quantity", ""}, {"checked", true}});
  }

  std::string authorized(const std::string& requestLine, const std::string& more = "") const {
    return requestLine + "\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n" + more + "\r\n";
  }

  ServerHarness server;
  std::string token;
};

struct Framing {
  const char* name;
  const char* headers;  // "%zu" stands for the smuggled request's length
  int status;
};

// A request whose body hides another: with its body taken for nothing, the hidden one would be
// read as the next request on the connection.
TEST_F(ServerFramingTest, ATransferCodingNotEndingInChunkedIsRefusedAndNothingBehindItIsRead) {
  const Framing cases[] = {
      {"identity", "Transfer-Encoding: identity\r\n", 400},
      {"gzip", "Transfer-Encoding: gzip\r\n", 400},
      {"chunked, then identity", "Transfer-Encoding: chunked, identity\r\n", 400},
      {"chunked twice over two fields", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400},
      {"an unknown coding", "Transfer-Encoding: xchunked\r\n", 501},
      {"gzip, then chunked", "Transfer-Encoding: gzip, chunked\r\n", 501},
      {"identity, then a length", "Transfer-Encoding: identity\r\nContent-Length: %zu\r\n", 400},
      {"a length, then identity", "Content-Length: %zu\r\nTransfer-Encoding: identity\r\n", 400},
  };
  const std::string hiddenBody = R"({"name":"Smuggled","quantity":""})";
  const std::string smuggled =
      authorized("POST /api/v1/groceries HTTP/1.1",
                 "Content-Type: application/json\r\nContent-Length: " + std::to_string(hiddenBody.size()) + "\r\n") +
      hiddenBody;
  std::string before = server.fingerprint();
  for (const Framing& c : cases) {
    SCOPED_TRACE(c.name);
    char headers[256];
    std::snprintf(headers, sizeof headers, c.headers, smuggled.size());
    RawConnection connection(server.port());
    connection.send(authorized("DELETE /api/v1/groceries/completed HTTP/1.1", headers) + smuggled);
    std::string answer = connection.readAnswer(60s);
    EXPECT_EQ(RawConnection::status(answer), c.status) << answer;
    EXPECT_NE(answer.find("\"error\""), std::string::npos) << answer;
    EXPECT_TRUE(connection.closedWithin(60s)) << "the connection stays open after a framing it cannot trust";
  }
  EXPECT_EQ(server.fingerprint(), before) << "the completed item was cleared or the hidden request stored";
}

// A client that sends its whole body before it reads (as most do) still reads why its request was
// refused: the body is read and dropped after the answer, where closing at once would reset the
// connection under the client's send.
TEST_F(ServerFramingTest, AClientThatSendsItsWholeBodyBeforeReadingIsToldWhyItWasRefused) {
  const std::string body(2 << 20, 'x');
  const std::pair<std::string, int> cases[] = {
      {"Transfer-Encoding: gzip\r\n", 400},
      {"Content-Length: " + std::to_string(body.size()) + "\r\n", 413},
  };
  for (const auto& [framing, status] : cases) {
    SCOPED_TRACE(framing);
    RawConnection connection(server.port());
    EXPECT_TRUE(connection.send(authorized("POST /api/v1/groceries HTTP/1.1", framing) + body))
        << "the connection was reset under the body";
    std::string answer = connection.readAnswer(60s);
    EXPECT_EQ(RawConnection::status(answer), status) << answer;
    EXPECT_TRUE(connection.closedWithin(60s));
  }
}

struct Gap {
  const char* name;
  std::string request;
  int status;
  const char* header = "";  // a header the answer must carry, with `value`
  const char* value = "";
};

TEST_F(ServerFramingTest, TheEdgesOfHttpAreAnsweredAsTheProtocolSays) {
  const std::string auth = "Authorization: Bearer " + token + "\r\n";
  const Gap cases[] = {
      {"a method the path lacks names the ones it has", authorized("PATCH /api/v1/groceries HTTP/1.1"), 405, "Allow",
       "GET, HEAD, POST, DELETE"},
      {"HTTP/1.1 without a Host", "GET /api/v1/groceries HTTP/1.1\r\n" + auth + "\r\n", 400},
      {"two Hosts", "GET /api/v1/groceries HTTP/1.1\r\nHost: a\r\nHost: b\r\n" + auth + "\r\n", 400},
      {"HTTP/1.0 needs no Host", "GET /api/v1/groceries HTTP/1.0\r\n" + auth + "\r\n", 200},
      {"an empty line before the request line", "\r\n" + authorized("GET /api/v1/groceries HTTP/1.1"), 200},
      {"empty lines before the request line", "\r\n\r\n\r\n" + authorized("GET /api/v1/groceries HTTP/1.1"), 200},
  };
  for (const Gap& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(server.port());
    connection.send(c.request);
    std::string answer = connection.readAnswer(60s);
    EXPECT_EQ(RawConnection::status(answer), c.status) << answer;
    if (*c.header) {
      EXPECT_EQ(RawConnection::header(answer, c.header), c.value) << answer;
    }
  }
}

TEST_F(ServerFramingTest, HeadIsServedAsGetWithoutItsBody) {
  RawConnection connection(server.port());
  connection.send(authorized("GET /api/v1/groceries HTTP/1.1"));
  std::string get = connection.readAnswer(60s);
  ASSERT_EQ(RawConnection::status(get), 200) << get;

  connection.send(authorized("HEAD /api/v1/groceries HTTP/1.1"));
  std::string head = connection.readHead(60s);
  EXPECT_EQ(RawConnection::status(head), 200) << head;
  EXPECT_EQ(RawConnection::header(head, "Content-Length"), RawConnection::header(get, "Content-Length"));
  EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4) << "a body came with the head";
  // A body sent after all would now stand where the next answer should begin.
  connection.send(authorized("GET /api/v1/groceries HTTP/1.1"));
  EXPECT_EQ(connection.readAnswer(60s), get);
}

// A reply that cannot be turned into text (here: a name that is not UTF-8) is a 500 with a
// reason, its cause is reported, and the service answers the next request.
TEST(ServerAnswerFailureTest, AnAnswerThatCannotBeWrittenIsA500AndTheServiceGoesOn) {
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.intercept = [](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path != "/broken") return std::nullopt;
    return server::jsonReply(200, Json{{"name", std::string("Caf\xe9")}});
  };
  ServerHarness server(http);
  for (const std::string method : {"GET", "HEAD"}) {
    SCOPED_TRACE(method);
    RawConnection connection(server.port());
    connection.send(method + " /api/v1/broken HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    bool head = method == "HEAD";
    std::string answer = head ? connection.readHead(60s) : connection.readAnswer(60s);
    EXPECT_EQ(RawConnection::status(answer), 500) << answer;
    EXPECT_EQ(answer.find("{\"error\":") != std::string::npos, !head) << answer;
  }
  EXPECT_EQ(server.faults().size(), 2u);
  EXPECT_EQ(server.api().call("GET", "/groceries").status, 401) << "the service has gone";
}

}  // namespace
}  // namespace pelmora::testing
