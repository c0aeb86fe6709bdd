#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>

#include "support/http_server.h"
#include "support/temp_folder.h"
#include "toolkit/http_socket.h"

using test_support::HttpReply;
using test_support::HttpRequest;
using test_support::HttpServer;
using test_support::ScopedRoute;

namespace {

HttpServer::Handler Always(HttpReply reply) {
  return [reply](const HttpRequest&) { return reply; };
}

}  // namespace

TEST(HttpSocketTest, SendsOnlyTheFixedHttp10HeadersAndRoutesTheNamedHost) {
  HttpServer server(Always({.body = "<transcript/>"}));
  ScopedRoute route("video.google.com", server.Port());
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("http://video.google.com/timedtext?type=list&v=abc&x=1", 5), "<transcript/>");
  EXPECT_EQ(socket.ErrorCode(), 0);
  EXPECT_EQ(socket.LastErrorCode(), 0);

  ASSERT_EQ(server.Requests().size(), 1u);
  const HttpRequest request = server.Requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/timedtext?type=list&v=abc&x=1");
  EXPECT_EQ(request.version, "HTTP/1.0");
  std::multiset<std::string> headers;
  for (const auto& [name, value] : request.headers) headers.insert(name + ": " + value);
  EXPECT_EQ(headers, (std::multiset<std::string>{"Host: video.google.com", "Accept: */*", "Accept-Language: en"}));
}

TEST(HttpSocketTest, ReturnsTheBodyWhateverTheStatusAndFollowsNoRedirect) {
  struct Case {
    HttpReply reply;
    std::string expected;
  };
  const Case cases[] = {
      {{.status = 404, .body = "not here"}, "not here"},
      {{.status = 500, .body = "broken"}, "broken"},
      {{.status = 200, .body = ""}, ""},
      {{.status = 302, .body = "moved", .extraHeaders = "Location: http://video.google.com/elsewhere\r\n"}, "moved"},
      // Without Content-Length the body ends when the server closes.
      {{.status = 200, .body = "until close", .sendContentLength = false}, "until close"},
  };
  for (const Case& c : cases) {
    HttpServer server(Always(c.reply));
    ScopedRoute route("video.google.com", server.Port());
    HTTPSocket socket;
    EXPECT_EQ(socket.Get("http://video.google.com/x", 5), c.expected) << c.reply.status;
    EXPECT_EQ(socket.LastErrorCode(), 0) << c.reply.status;
    EXPECT_EQ(server.Requests().size(), 1u) << "no second request for a redirect";
  }
}

TEST(HttpSocketTest, InactivityTimeOutKeepsWhatHadCome) {
  HttpServer server(Always({.body = "<text start=\"1\">part one</text><text", .stallAfter = 24, .stallMilliseconds = 4000}));
  ScopedRoute route("video.google.com", server.Port());
  HTTPSocket socket;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(socket.Get("http://video.google.com/x", 1), "<text start=\"1\">part one");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_EQ(socket.ErrorCode(), -1);
}

TEST(HttpSocketTest, RefusedConnectionGivesAnEmptyBodyAndTheErrorNumber) {
  int closedPort;
  {
    HttpServer server(Always({}));
    closedPort = server.Port();
  }
  ScopedRoute route("video.google.com", closedPort);
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("http://video.google.com/x", 5), "");
  EXPECT_NE(socket.LastErrorCode(), 0);
  EXPECT_EQ(socket.ErrorCode(), ECONNREFUSED);
}

TEST(HttpSocketTest, HttpsChecksTheCertificate) {
  const auto identity = test_support::TlsIdentity::SelfSigned("www.youtube.com");
  test_support::TempFolder folder;
  std::ofstream(folder.File("authority.pem")) << identity.certificatePem;
  HttpServer server(Always({.body = "over tls"}), &identity);
  ScopedRoute route("www.youtube.com", server.Port());

  {  // the system's authorities do not know the test's certificate
    HTTPSocket socket;
    EXPECT_EQ(socket.Get("https://www.youtube.com/api/timedtext?&v=a&lang=en", 5), "");
    EXPECT_NE(socket.LastErrorCode(), 0);
    EXPECT_NE(socket.ErrorCode(), 0);
  }
  HTTPSocket::TrustCertificateForTesting(folder.File("authority.pem"));
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("https://www.youtube.com/api/timedtext?&v=a&lang=en", 5), "over tls");
  HTTPSocket::TrustCertificateForTesting("");
  EXPECT_EQ(socket.LastErrorCode(), 0);
  ASSERT_FALSE(server.Requests().empty());
  EXPECT_EQ(server.Requests().back().target, "/api/timedtext?&v=a&lang=en");
}

TEST(HttpSocketTest, RefusesSchemesOtherThanHttp) {
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("file:///etc/passwd", 5), "");
  EXPECT_NE(socket.LastErrorCode(), 0);
}
