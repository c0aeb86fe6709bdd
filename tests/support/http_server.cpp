#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "toolkit/http_socket.h"

namespace test_support {

namespace {

// Turns an OpenSSL object into PEM text through a memory BIO: `write` fills the BIO,
// BIO_get_mem_data returns a pointer and length into the BIO's own buffer, and that buffer is
// copied into the string before the BIO is freed.
std::string PemOf(int (*write)(BIO*, void*), void* object) {
  BIO* bio = BIO_new(BIO_s_mem());
  write(bio, object);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(size));
  BIO_free(bio);
  return pem;
}

// Reason phrase for the status line; a status not listed gets the word "Status", so 302 produces
// "HTTP/1.0 302 Status".
const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// Makes a 2048-bit RSA key and a certificate for `hostName` that is signed with that same key,
// then returns both as PEM text. The host goes into both the common name and the subject
// alternative name.
TlsIdentity TlsIdentity::SelfSigned(const std::string& hostName) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* certificate = X509_new();
  // X.509 version numbers count from zero, so 2 means version 3, which the extensions added below
  // require.
  X509_set_version(certificate, 2);
  // The serial comes from the clock, masked to 31 bits so the long stays non-negative.
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
  // Valid from one hour before now until one day after now (both in seconds), so small clock
  // differences do not make the certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(hostName.c_str()), -1, -1, 0);
  // The issuer name is the subject name, which is what makes the certificate self-signed.
  X509_set_issuer_name(certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Both the issuer and the subject of the extension context are this certificate, so extensions
  // that refer to the issuer resolve to itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const std::string altName = "DNS:" + hostName;
  // CA:TRUE lets the same certificate serve as its own trust anchor when a client is told to trust
  // it, as CaptionSession does with authority.pem.
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, altName}, std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // Signing comes after every field and extension is set, because the signature covers all of
  // them.
  X509_sign(certificate, key, EVP_sha256());
  TlsIdentity identity;
  // Captureless lambdas adapt the typed PEM writers to PemOf's void* signature and convert to
  // plain function pointers.
  identity.certificatePem = PemOf([](BIO* b, void* o) { return PEM_write_bio_X509(b, static_cast<X509*>(o)); }, certificate);
  identity.keyPem = PemOf([](BIO* b, void* o) {
    return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(o), nullptr, nullptr, 0, nullptr, nullptr);
  }, key);
  // The PEM strings hold their own copies, so the OpenSSL objects can be freed here.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return identity;
}

// Owns the server's TLS context, which exists only when the constructor was given an identity; a
// null tls_ means the server speaks plain http.
struct HttpServer::Tls {
  SSL_CTX* context = nullptr;
  ~Tls() { SSL_CTX_free(context); }
};

// Parses the certificate and key back from PEM and loads them into the context; the local objects
// and BIOs are freed once they are loaded.
HttpServer::HttpServer(Handler handler, const TlsIdentity* tls) : handler_(std::move(handler)) {
  if (tls) {
    tls_ = std::make_unique<Tls>();
    tls_->context = SSL_CTX_new(TLS_server_method());
    BIO* certificateBio = BIO_new_mem_buf(tls->certificatePem.data(), static_cast<int>(tls->certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(tls->keyPem.data(), static_cast<int>(tls->keyPem.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    SSL_CTX_use_certificate(tls_->context, certificate);
    SSL_CTX_use_PrivateKey(tls_->context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);
  }
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  // SO_REUSEADDR lets an address be bound again soon after an earlier server closed it.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for any free port; getsockname below reads the port it chose into
  // port_.
  address.sin_port = 0;
  // A backlog of 16 lets several clients queue while one connection is being answered.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
    throw std::runtime_error("test server cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The thread starts last, so Serve only ever sees a listener and TLS context that are fully set
  // up.
  thread_ = std::thread([this] { Serve(); });
}

// The flag is set first so that Serve's loop and any waitFor end early. Shutting down and closing
// the listener makes a pending poll or accept return, and join then waits for the answer in
// progress to finish.
HttpServer::~HttpServer() {
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);
  close(listener_);
  thread_.join();
}

// Returns a copy taken under the lock, because the server thread appends to requests_ at the same
// time.
std::vector<HttpRequest> HttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms timeout bounds how long the loop takes to see stopping_. A timeout and an error
    // both return a value of zero or less and simply poll again.
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // Each connection gets exactly one request and one reply and is then closed, as HTTP/1.0 does.
    Answer(connection);
    close(connection);
  }
}

void HttpServer::Answer(int connection) {
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, connection);
    // When the handshake fails, the connection ends without any request being recorded or any
    // handler being run.
    if (SSL_accept(ssl) != 1) {  // e.g. the client refused our certificate
      SSL_free(ssl);
      return;
    }
  }
  // receive and sendAll pick TLS or the plain socket, so the parsing and reply code below is
  // shared by both.
  auto receive = [&](char* buffer, int size) {
    return ssl ? SSL_read(ssl, buffer, size) : static_cast<int>(recv(connection, buffer, static_cast<size_t>(size), 0));
  };
  auto sendAll = [&](const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      const int n = ssl ? SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent))
                        : static_cast<int>(send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL));
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  };

  HttpRequest request;
  char buffer[4096];
  // Reads until the blank line that ends the head; the body is never read. A closed or failing
  // connection stops the loop with whatever has arrived so far, and raw can hold bytes after the
  // head if they came in the same read.
  while (request.raw.find("\r\n\r\n") == std::string::npos) {
    const int n = receive(buffer, sizeof buffer);
    if (n <= 0) break;
    request.raw.append(buffer, static_cast<size_t>(n));
  }
  // Without a blank line, find gives npos and the whole of raw is taken as the head.
  const std::string head = request.raw.substr(0, request.raw.find("\r\n\r\n"));
  size_t lineStart = 0;
  // Splits the head on CR LF. The loop runs while lineStart is at most the size, so a last line
  // without CR LF is still handled: for "GET /a HTTP/1.0\r\nHost: x" (24 bytes), lines start at 0
  // and 17, and lineStart then becomes 26 and the loop ends.
  for (size_t lineNumber = 0; lineStart <= head.size(); ++lineNumber) {
    size_t lineEnd = head.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = head.size();
    const std::string line = head.substr(lineStart, lineEnd - lineStart);
    if (lineNumber == 0) {
      // The method is the text before the first space, the version the text after the last space,
      // and the target everything between them; for example "GET /x?lang=en HTTP/1.0" gives the
      // target "/x?lang=en".
      const size_t first = line.find(' '), last = line.rfind(' ');
      request.method = line.substr(0, first);
      request.target = line.substr(first + 1, last - first - 1);
      request.version = line.substr(last + 1);
    } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
      // The header value starts at the first non-space character after the first colon, so a colon
      // inside the value stays part of it.
      request.headers.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
    }
    lineStart = lineEnd + 2;
  }
  {
    // The request is recorded before the handler and any delay run, so a test can see it while the
    // reply is still held back.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }

  const HttpReply reply = handler_(request);
  // Sleeps in 10 ms steps and checks stopping_ at each step, so destroying the server cuts a delay
  // or stall short.
  auto waitFor = [this](int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  waitFor(reply.delayMilliseconds);
  if (!reply.closeWithoutReply) {
    // Every reply is labelled text/xml. extraHeaders is inserted exactly as given, so it must
    // already consist of whole lines ending in CR LF.
    std::string response = "HTTP/1.0 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
    response += "Content-Type: text/xml; charset=UTF-8\r\n";
    response += reply.extraHeaders;
    if (reply.sendContentLength) response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // For closeInHead, the blank line is left out, so the client receives a head that never ends
    // before the connection closes.
    if (!reply.closeInHead) response += "\r\n";
    sendAll(response);
    if (reply.closeInHead) {
      // nothing more
    } else if (reply.stallAfter < reply.body.size()) {
      sendAll(reply.body.substr(0, reply.stallAfter));
      waitFor(reply.stallMilliseconds);
    } else {
      sendAll(reply.body);
    }
  }
  // Sends the TLS close notification before freeing the session; Serve closes the socket itself.
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

ScopedRoute::ScopedRoute(const std::string& host, int port) { HTTPSocket::RouteHostForTesting(host, port); }
// Clears every test route, not only the one this object set.
ScopedRoute::~ScopedRoute() { HTTPSocket::ClearRoutesForTesting(); }

}  // namespace test_support
