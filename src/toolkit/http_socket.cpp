#include "toolkit/http_socket.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <mutex>

namespace {

std::map<std::string, int>& Routes() {
  static std::map<std::string, int> routes;
  return routes;
}

std::string& TrustedAuthority() {
  static std::string pemFile;
  return pemFile;
}

void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
  std::chrono::seconds inactivityLimit{0};
  bool timedOut = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* transfer) {
  auto* t = static_cast<Transfer*>(transfer);
  t->body.append(data, size * count);
  t->lastActivity = std::chrono::steady_clock::now();
  return size * count;
}

size_t NoteHeader(char*, size_t size, size_t count, void* transfer) {
  static_cast<Transfer*>(transfer)->lastActivity = std::chrono::steady_clock::now();
  return size * count;
}

// Ends the exchange when no byte has come for the limit; what had come is kept.
int CheckInactivity(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(transfer);
  if (std::chrono::steady_clock::now() - t->lastActivity < t->inactivityLimit) return 0;
  t->timedOut = true;
  return 1;
}

std::string HostOf(const std::string& address) {
  CURLU* url = curl_url();
  std::string host;
  if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
    char* part = nullptr;
    if (curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK) host = part;
    curl_free(part);
  }
  curl_url_cleanup(url);
  return host;
}

}  // namespace

void HTTPSocket::RouteHostForTesting(const std::string& host, int port) { Routes()[host] = port; }
void HTTPSocket::ClearRoutesForTesting() { Routes().clear(); }
void HTTPSocket::TrustCertificateForTesting(const std::string& pemFile) { TrustedAuthority() = pemFile; }

std::string HTTPSocket::Get(const std::string& address, int timeoutSeconds) {
  InitializeCurlOnce();
  Transfer transfer;
  transfer.inactivityLimit = std::chrono::seconds(timeoutSeconds);
  errorCode_ = 0;
  lastErrorCode_ = 0;

  CURL* curl = curl_easy_init();
  if (!curl) {
    errorCode_ = lastErrorCode_ = CURLE_FAILED_INIT;
    return {};
  }
  curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
  headers = curl_slist_append(headers, "Accept-Language: en");

  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, NoteHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  // The time-out counts inactivity, not the whole exchange: a slow but steady reply goes on.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckInactivity);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  curl_slist* connectTo = nullptr;
  if (const auto route = Routes().find(HostOf(address)); route != Routes().end()) {
    const std::string rule = route->first + "::127.0.0.1:" + std::to_string(route->second);
    connectTo = curl_slist_append(nullptr, rule.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
  }
  if (!TrustedAuthority().empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, TrustedAuthority().c_str());

  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OPERATION_TIMEDOUT || (result == CURLE_ABORTED_BY_CALLBACK && transfer.timedOut)) {
    errorCode_ = -1;
    lastErrorCode_ = result;
  } else if (result != CURLE_OK) {
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    errorCode_ = osError != 0 ? osError : static_cast<long>(result);
    lastErrorCode_ = result;
  }

  curl_slist_free_all(connectTo);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return std::move(transfer.body);
}
