#pragma once
// Synchronous HTTP client on libcurl. The exchange is fixed: HTTP/1.0, only the headers Accept
// "*/*", Accept-Language "en" and Host; no redirect is followed; the body ends at Content-Length
// or when the server closes. No encoding is asked for, so a reply in one is refused, not decoded.
// "https" addresses go over TLS with the system's certificate checks.
// A reply counts only when it came whole with a 2xx status; otherwise the caller learns what
// failed. While the request runs the windows keep drawing (see toolkit/busy.h).

#include <cstddef>
#include <cstdint>
#include <string>

class HTTPSocket {
 public:
  enum class Failure {
    None,
    Connection,  // no reply at all: no connection, refused, certificate rejected, silence from the start
    TimedOut,    // the reply began, then no byte came for the time-out
    CutShort,    // the connection ended before the announced length
    Status,      // a whole reply whose status is not 2xx
    TooLarge,    // larger than kMaxReplyBytes: refused, the rest not read
    Encoded,     // a Content-Encoding other than identity: refused, the body not read
    Other,       // an address that cannot be requested, a reply that is not HTTP
  };

  // Far above any caption track (twelve hours of captions are about 2 MB).
  static constexpr std::size_t kMaxReplyBytes = std::size_t{64} << 20;

  // The body of a complete 2xx reply; "" after any failure. timeoutSeconds is an inactivity
  // limit: the request fails when no byte comes for that long.
  std::string Get(const std::string& address, int timeoutSeconds);

  Failure LastFailure() const { return failure_; }
  bool Failed() const { return failure_ != Failure::None; }
  // What went wrong, as a phrase to follow "could not be ...: " (empty when nothing did).
  std::string FailureReason() const;

  // 0 when fine, -1 on a time-out, else the error number of the failed connection.
  std::int64_t ErrorCode() const { return errorCode_; }
  // Non-zero when the transfer itself failed.
  std::int64_t LastErrorCode() const { return lastErrorCode_; }

  // Test seams: send a named host to 127.0.0.1:port, and trust one extra certificate authority.
  // Production code never calls them.
  static void RouteHostForTesting(const std::string& host, int port);
  static void ClearRoutesForTesting();
  static void TrustCertificateForTesting(const std::string& pemFile);

 private:
  Failure failure_ = Failure::None;
  std::int64_t errorCode_ = 0;
  std::int64_t lastErrorCode_ = 0;
  int timeoutSeconds_ = 0;
  std::string statusLine_;  // of the final head, without its version ("404 Not Found"); empty when none came
  std::string encoding_;    // the first Content-Encoding refused; empty when none was
  std::string curlMessage_;
};
