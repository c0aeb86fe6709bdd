#pragma once
// A real HTTP server on 127.0.0.1 for tests: answers each request from a handler, records the
// requests, and can stall, cut a body short or close early. With a TLS identity it speaks https.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct HttpRequest {
  std::string raw;      // the request head as received
  std::string method;   // "GET"
  std::string target;   // path and query
  std::string version;  // "HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string extraHeaders;  // whole lines, each ending in CR LF
  bool sendContentLength = true;  // without it the body ends when the server closes
  std::size_t stallAfter = static_cast<std::size_t>(-1);  // bytes of the body sent before stalling
  int stallMilliseconds = 0;  // how long to stall before closing
  bool closeWithoutReply = false;
  bool closeInHead = false;  // the head goes without the empty line that ends it, then the server closes
  int delayMilliseconds = 0;  // silence before anything of the reply is sent
};

// A self-signed certificate and key, made in memory for one host name.
struct TlsIdentity {
  std::string certificatePem;
  std::string keyPem;
  static TlsIdentity SelfSigned(const std::string& hostName);
};

class HttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;
  explicit HttpServer(Handler handler, const TlsIdentity* tls = nullptr);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const { return port_; }
  std::vector<HttpRequest> Requests() const;

 private:
  void Serve();
  void Answer(int connection);

  Handler handler_;
  struct Tls;
  std::unique_ptr<Tls> tls_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
};

// Sends a host name to the server for the lifetime of the object.
class ScopedRoute {
 public:
  ScopedRoute(const std::string& host, int port);
  ~ScopedRoute();
};

}  // namespace test_support
