#include "toolkit/http_socket.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "toolkit/busy.h"
#include "toolkit/text.h"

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
  CURL* curl = nullptr;
  std::string body;
  std::string statusLine;
  std::optional<std::string> encoding;  // the head's first refused Content-Encoding, as it may be shown
  bool replyBegan = false;
  bool headEnded = false;       // the last line ended a head: another may begin after an interim one
  bool finalHeadEnded = false;  // a reply that stops inside its head is cut short, whatever the client makes of it
  bool inEncoding = false;      // the last header was Content-Encoding, which a folded line continues
  bool tooLarge = false;
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
};

size_t AppendBody(char* data, size_t size, size_t count, void* transfer) {
  auto* t = static_cast<Transfer*>(transfer);
  const size_t bytes = size * count;
  t->lastActivity = std::chrono::steady_clock::now();
  if (t->body.size() + bytes > HTTPSocket::kMaxReplyBytes) {
    t->tooLarge = true;
    return 0;  // curl stops reading here
  }
  t->body.append(data, bytes);
  return bytes;
}

// Text from the reply that may be shown to the user: only printable, and not much of it.
std::string Printable(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size() && shown.size() < 80; ++i) {
    if (text[i] >= 0x20 && text[i] < 0x7f) shown += text[i];
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// Keeps "404 Not Found" of "HTTP/1.0 404 Not Found".
std::string StatusOf(std::string_view line) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return {};
  line.remove_prefix(space + 1);
  return Printable(line.substr(0, line.find_first_of("\r\n")));
}

bool SameCaseless(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Nothing asks for an encoding, so only none or "identity" gives a body that can be read as it is.
void NoteEncoding(Transfer& t, std::string_view value) {
  value = Trimmed(value, " \t");
  if (value.empty() || SameCaseless(value, "identity") || t.encoding) return;
  t.encoding = Printable(value);
}

// An interim 1xx head is followed by the final one.
bool InterimHead(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status >= 100 && status < 200;
}

size_t NoteHeader(char* data, size_t size, size_t count, void* transfer) {
  auto* t = static_cast<Transfer*>(transfer);
  const size_t bytes = size * count;
  t->lastActivity = std::chrono::steady_clock::now();
  std::string_view line(data, bytes);
  line = line.substr(0, line.find_last_not_of("\r\n") + 1);
  // The client ends a head at any line that begins with CR, not only at an empty one.
  const bool endsHead = line.empty() || line.front() == '\r';
  // Another head begins only after an interim one: after the final head come only trailer
  // lines, whatever they begin with.
  const bool beginsHead = !t->replyBegan || (t->headEnded && !t->finalHeadEnded && line.size() >= 5 &&
                                             SameCaseless(line.substr(0, 5), "HTTP/"));
  if (beginsHead) {
    t->statusLine = StatusOf(line);
    t->replyBegan = true;
    // An interim head has no body: only the final head says how the body is encoded.
    t->encoding.reset();
    t->inEncoding = false;
  } else if (endsHead) {
    if (!InterimHead(t->curl)) {
      t->finalHeadEnded = true;
      if (t->encoding) return 0;  // refused before any of the body is read
    }
  } else if (line.front() == ' ' || line.front() == '\t') {
    if (t->inEncoding) NoteEncoding(*t, line);
  } else {
    const size_t colon = line.find(':');
    t->inEncoding =
        colon != std::string_view::npos && SameCaseless(Trimmed(line.substr(0, colon), " \t"), "Content-Encoding");
    if (t->inEncoding) NoteEncoding(*t, line.substr(colon + 1));
  }
  t->headEnded = endsHead;
  return bytes;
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

// Runs the transfer on this thread, letting the windows draw between waits. Ends it when no byte
// has come for the limit; `timedOut` tells that apart from curl's own results.
CURLcode Perform(CURL* curl, Transfer& transfer, std::chrono::seconds limit, bool& timedOut) {
  BusyScope busy;
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, curl);
  CURLcode result = CURLE_OK;
  for (int running = 1; running;) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) break;
    if (std::chrono::steady_clock::now() - transfer.lastActivity >= limit) {
      timedOut = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 25, nullptr);
    BusyScope::KeepResponsive();
  }
  int pending = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == curl) result = message->data.result;
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return result;
}

}  // namespace

void HTTPSocket::RouteHostForTesting(const std::string& host, int port) { Routes()[host] = port; }
void HTTPSocket::ClearRoutesForTesting() { Routes().clear(); }
void HTTPSocket::TrustCertificateForTesting(const std::string& pemFile) { TrustedAuthority() = pemFile; }

std::string HTTPSocket::Get(const std::string& address, int timeoutSeconds) {
  InitializeCurlOnce();
  Transfer transfer;
  failure_ = Failure::None;
  errorCode_ = 0;
  lastErrorCode_ = 0;
  timeoutSeconds_ = timeoutSeconds;
  statusLine_.clear();
  encoding_.clear();
  curlMessage_.clear();

  CURL* curl = curl_easy_init();
  if (!curl) {
    failure_ = Failure::Other;
    errorCode_ = lastErrorCode_ = CURLE_FAILED_INIT;
    curlMessage_ = curl_easy_strerror(CURLE_FAILED_INIT);
    return {};
  }
  transfer.curl = curl;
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
  // An announced length above the limit is refused before any of the body is read.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));

  curl_slist* connectTo = nullptr;
  if (const auto route = Routes().find(HostOf(address)); route != Routes().end()) {
    const std::string rule = route->first + "::127.0.0.1:" + std::to_string(route->second);
    connectTo = curl_slist_append(nullptr, rule.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
  }
  if (!TrustedAuthority().empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, TrustedAuthority().c_str());

  bool timedOut = false;
  const CURLcode result = Perform(curl, transfer, std::chrono::seconds(timeoutSeconds), timedOut);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  statusLine_ = transfer.statusLine;

  if (transfer.encoding) {
    // Whatever else went wrong, the body could not have been read as it came.
    failure_ = Failure::Encoded;
    errorCode_ = lastErrorCode_ = CURLE_BAD_CONTENT_ENCODING;
    encoding_ = *transfer.encoding;
  } else if (timedOut || result == CURLE_OPERATION_TIMEDOUT) {
    // Silence from the start reads as a connection that never came about.
    failure_ = transfer.replyBegan ? Failure::TimedOut : Failure::Connection;
    errorCode_ = -1;
    lastErrorCode_ = CURLE_OPERATION_TIMEDOUT;
  } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    failure_ = Failure::TooLarge;
    errorCode_ = lastErrorCode_ = CURLE_FILESIZE_EXCEEDED;
  } else if (result != CURLE_OK) {
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    errorCode_ = osError != 0 ? osError : static_cast<long>(result);
    lastErrorCode_ = result;
    curlMessage_ = curl_easy_strerror(result);
    if (result == CURLE_URL_MALFORMAT || result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_WEIRD_SERVER_REPLY)
      failure_ = Failure::Other;
    else
      failure_ = transfer.replyBegan ? Failure::CutShort : Failure::Connection;
  }
  if (failure_ == Failure::None && !transfer.finalHeadEnded) {
    failure_ = Failure::CutShort;
    errorCode_ = lastErrorCode_ = CURLE_PARTIAL_FILE;
  }
  // A status that is not 2xx is the service's answer, whole or not.
  if (transfer.replyBegan && (status < 200 || status > 299) && failure_ != Failure::TooLarge)
    failure_ = Failure::Status;

  curl_slist_free_all(connectTo);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (failure_ != Failure::None) return {};
  return std::move(transfer.body);
}

std::string HTTPSocket::FailureReason() const {
  switch (failure_) {
    case Failure::None:
      return {};
    case Failure::Connection:
      return "no connection could be established (error code " + std::to_string(errorCode_) + ")";
    case Failure::TimedOut:
      return "nothing more came for " + std::to_string(timeoutSeconds_) + " seconds before the reply was complete";
    case Failure::CutShort:
      return "the connection ended before the whole reply had come";
    case Failure::Status:
      return "the service answered \"" + statusLine_ + "\"";
    case Failure::TooLarge:
      return "the reply is larger than " + std::to_string(kMaxReplyBytes >> 20) + " MB, more than any caption track";
    case Failure::Encoded:
      return "the reply came in the \"" + encoding_ + "\" encoding, which was not asked for";
    case Failure::Other:
      return "the request failed (" + curlMessage_ + ")";
  }
  return {};
}
