#pragma once
// Synchronous HTTP client on libcurl. The exchange is fixed: HTTP/1.0, only the headers Accept
// "*/*", Accept-Language "en" and Host; the body is returned whatever the status; no redirect
// is followed; the body ends at Content-Length or when the server closes. "https" addresses go
// over TLS with the system's certificate checks.

#include <cstdint>
#include <string>

class HTTPSocket {
 public:
  // timeoutSeconds is an inactivity limit: when no byte comes for that long, what had come is
  // returned. "" when nothing came.
  std::string Get(const std::string& address, int timeoutSeconds);

  // 0 when fine, -1 on time-out, else the error number of the failed connection.
  std::int64_t ErrorCode() const { return errorCode_; }
  // Non-zero when the last request failed to connect or was cut off.
  std::int64_t LastErrorCode() const { return lastErrorCode_; }

  // Test seams: send a named host to 127.0.0.1:port, and trust one extra certificate authority.
  // Production code never calls them.
  static void RouteHostForTesting(const std::string& host, int port);
  static void ClearRoutesForTesting();
  static void TrustCertificateForTesting(const std::string& pemFile);

 private:
  std::int64_t errorCode_ = 0;
  std::int64_t lastErrorCode_ = 0;
};
