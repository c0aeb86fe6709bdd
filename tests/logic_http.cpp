/*
 * Tests HTTPSocket::Get against a local HttpServer, with ScopedRoute sending the named host to
 * that server's port. Each test checks the body returned, the failure kind and its reason, the
 * error codes, and what the server actually received. Always builds a handler that gives the same
 * reply to every request.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>

#include "support/http_server.h"
#include "support/temp_folder.h"
#include "toolkit/busy.h"
#include "toolkit/http_socket.h"

using test_support::HttpReply;
using test_support::HttpRequest;
using test_support::HttpServer;
using test_support::ScopedRoute;

namespace {

// The reply is captured by value, so the handler stays valid after the caller's copy is gone.
HttpServer::Handler Always(HttpReply reply) {
  return [reply](const HttpRequest&) { return reply; };
}

}  // namespace

TEST(HttpSocketTest, SendsOnlyTheFixedHttp10HeadersAndRoutesTheNamedHost) {
  HttpServer server(Always({.body = "<transcript/>"}));
  ScopedRoute route("video.google.com", server.Port());
  HTTPSocket socket;
  // The reply comes from the local server even though the address names the real host, which shows
  // that the route is honored.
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
  // A multiset ignores header order but still catches a duplicated or extra header.
  EXPECT_EQ(headers, (std::multiset<std::string>{"Host: video.google.com", "Accept: */*", "Accept-Language: en"}));
}

// Only a reply that came whole with a 2xx status is a body; anything else is a failure the caller
// can name, and nothing of it is handed on.
TEST(HttpSocketTest, OnlyAWholeSuccessfulReplyCounts) {
  using Failure = HTTPSocket::Failure;
  const std::string track = "<text start=\"1\">part one</text><text start=\"2\">part two</text>";
  struct Case {
    const char* what;
    HttpReply reply;
    Failure failure;
    std::string body;
    std::string reason;
  };
  // Whenever the failure is anything but None, the expected body is empty. The number passed to
  // Get appears in the time-out reason as seconds.
  const Case cases[] = {
      {"whole", {.body = track}, Failure::None, track, ""},
      {"empty", {.body = ""}, Failure::None, "", ""},
      {"ends when the server closes", {.body = track, .sendContentLength = false}, Failure::None, track, ""},
      {"not found", {.status = 404, .body = "not here"}, Failure::Status, "", "the service answered \"404 Not Found\""},
      {"server error", {.status = 500, .body = "broken"}, Failure::Status, "",
       "the service answered \"500 Internal Server Error\""},
      {"redirect, not followed",
       {.status = 302, .body = "moved", .extraHeaders = "Location: http://video.google.com/elsewhere\r\n"},
       Failure::Status, "", "the service answered \"302 Status\""},
      {"closed before the announced length", {.body = track, .stallAfter = 24}, Failure::CutShort, "",
       "the connection ended before the whole reply had come"},
      {"closed before the head ended", {.body = track, .sendContentLength = false, .closeInHead = true}, Failure::CutShort, "",
       "the connection ended before the whole reply had come"},
      {"silent after part of the body", {.body = track, .stallAfter = 24, .stallMilliseconds = 4000}, Failure::TimedOut,
       "", "nothing more came for 1 seconds before the reply was complete"},
      {"announced larger than any track",
       {.body = track, .extraHeaders = "Content-Length: 900000000\r\n", .sendContentLength = false},
       Failure::TooLarge, "", "the reply is larger than 64 MB, more than any caption track"},
      // curl refuses such a length at its own line, before the coding's line is read.
      {"announced past what a 64-bit count holds",
       {.body = track,
        .extraHeaders = "Content-Length: 99999999999999999999\r\nContent-Encoding: gzip\r\n",
        .sendContentLength = false},
       Failure::TooLarge, "", "the reply is larger than 64 MB, more than any caption track"},
      {"closed without a reply", {.closeWithoutReply = true}, Failure::Connection, "",
       "no connection could be established (error code 52)"},
      {"in an encoding not asked for", {.body = track, .extraHeaders = "Content-Encoding: gzip\r\n"}, Failure::Encoded,
       "", "the reply came in the \"gzip\" encoding, which was not asked for"},
      {"in the identity encoding", {.body = track, .extraHeaders = "content-encoding:  Identity \r\n"}, Failure::None,
       track, ""},
      {"an error page in an encoding", {.status = 404, .body = "x", .extraHeaders = "Content-Encoding: gzip\r\n"},
       Failure::Status, "", "the service answered \"404 Not Found\""},
      // The test server's own status line makes the interim head; the extra lines end it and begin the final one.
      {"an interim head before the final one",
       {.status = 100, .body = "x", .extraHeaders = "\r\nHTTP/1.0 404 Gone\r\n"}, Failure::Status, "",
       "the service answered \"404 Gone\""},
      {"an encoding in an interim head only",
       {.status = 100, .body = track, .extraHeaders = "Content-Encoding: br\r\n\r\nHTTP/1.0 200 OK\r\n"},
       Failure::None, track, ""},
      {"an encoding in the final head after an interim one",
       {.status = 100, .body = track, .extraHeaders = "\r\nHTTP/1.0 200 OK\r\nContent-Encoding: br\r\n"},
       Failure::Encoded, "", "the reply came in the \"br\" encoding, which was not asked for"},
      {"an encoding in a chunked body's trailer",
       {.body = "5\r\nhello\r\n0\r\nContent-Encoding: br\r\n\r\n",
        .extraHeaders = "Transfer-Encoding: chunked\r\n",
        .sendContentLength = false},
       Failure::Encoded, "", "the reply came in the \"br\" encoding, which was not asked for"},
      {"a trailer line that looks like a status line",
       {.status = 400,
        .body = "5\r\nhello\r\n0\r\nHTTP/1.0 x: y\r\n\r\n",
        .extraHeaders = "Transfer-Encoding: chunked\r\n",
        .sendContentLength = false},
       Failure::Status, "", "the service answered \"400 Bad Request\""},
  };
  // Each case gets its own server and route, so no request carries over from one case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpServer server(Always(c.reply));
    ScopedRoute route("video.google.com", server.Port());
    HTTPSocket socket;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(socket.Get("http://video.google.com/x", 1), c.body);
    // The longest stall is 4 s, so finishing under that bound shows that Get gave up at its own 1
    // s limit rather than waiting out the server.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_EQ(socket.LastFailure(), c.failure);
    EXPECT_EQ(socket.Failed(), c.failure != Failure::None);
    EXPECT_EQ(socket.FailureReason(), c.reason);
    EXPECT_EQ(server.Requests().size(), 1u) << "no second request, for a redirect or anything else";
  }
}

TEST(HttpSocketTest, AReplyWithoutLengthStopsBeingReadAtTheLimit) {
  // One byte over the limit, sent with no length, so only counting while reading can catch it.
  std::string huge(HTTPSocket::kMaxReplyBytes + 1, 'x');
  HttpServer server(Always({.body = std::move(huge), .sendContentLength = false}));
  ScopedRoute route("video.google.com", server.Port());
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("http://video.google.com/x", 5), "");
  EXPECT_EQ(socket.LastFailure(), HTTPSocket::Failure::TooLarge);
}

TEST(HttpSocketTest, SilenceFromTheStartIsAFailedConnection) {
  // Silence for 3 s before any reply byte counts as a failed connection with code -1, not as the
  // TimedOut failure seen after part of a body.
  HttpServer server(Always({.body = "late", .delayMilliseconds = 3000}));
  ScopedRoute route("video.google.com", server.Port());
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("http://video.google.com/x", 1), "");
  EXPECT_EQ(socket.LastFailure(), HTTPSocket::Failure::Connection);
  EXPECT_EQ(socket.ErrorCode(), -1);
}

// The windows are let to draw while a request waits, and told when the wait begins and ends.
TEST(HttpSocketTest, TheWaitKeepsTheWindowsResponsive) {
  int begun = 0, responsive = 0, ended = 0;
  // The three callbacks count when the wait begins, each chance to keep the windows responsive,
  // and when it ends. Clearing them afterwards keeps later tests from calling into this test's
  // counters.
  SetBusyHooks({[&] { ++begun; }, [&] { ++responsive; }, [&] { ++ended; }});
  HttpServer server(Always({.body = "slow", .delayMilliseconds = 300}));
  ScopedRoute route("video.google.com", server.Port());
  HTTPSocket socket;
  EXPECT_EQ(socket.Get("http://video.google.com/x", 5), "slow");
  SetBusyHooks({});
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_GE(responsive, 5) << "about every 25 ms of a 300 ms wait";
}

TEST(HttpSocketTest, RefusedConnectionGivesAnEmptyBodyAndTheErrorNumber) {
  // The server is destroyed at the end of the block, so its port is closed when the connection is
  // attempted.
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
  // A self-signed certificate for the real host name, written out as PEM so it can be trusted
  // below.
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
  // From here the certificate file is trusted. Passing "" after the request turns that off again,
  // so later tests use only the system's authorities.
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
  // A non-http scheme returns an empty body and a nonzero error code.
  EXPECT_EQ(socket.Get("file:///etc/passwd", 5), "");
  EXPECT_NE(socket.LastErrorCode(), 0);
}
