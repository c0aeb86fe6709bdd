// Drives the rest of what comes from outside: a raw reply through the real HTTP client, answered by
// a loopback server inside this program; the addresses built from an identifier and a language
// code; the file name proposed from a language name; and the results file with a hit's seconds.
// The first byte picks the area; each area aborts when a rule its header promises is broken.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "captions/caption_fields.h"
#include "captions/hosts.h"
#include "captions/timecode.h"
#include "captions/track_list.h"
#include "checks.h"
#include "toolkit/http_socket.h"
#include "toolkit/text.h"
#include "word_search/results_file.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

size_t Count(std::string_view text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

// Answers every connection with the bytes it was given, as they are, once the request head has
// come, then closes. One exchange at a time: Answer waits until the connection is done with.
class RawServer {
 public:
  RawServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 4) == 0);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();  // lives as long as the fuzzer
  }

  int Port() const { return port_; }

  // Runs `request` while the next connection is answered with `reply`, then waits until the
  // server has closed it, so that no answer can reach a later request.
  template <typename Request>
  void Answer(std::string reply, Request request) {
    {
      std::lock_guard lock(mutex_);
      reply_ = std::move(reply);
      ++expected_;
    }
    request();
    std::unique_lock lock(mutex_);
    // The client always connects, and the server always closes: a wait here is a hung exchange.
    Check(done_.wait_for(lock, std::chrono::seconds(10), [this] { return answered_ == expected_; }));
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      std::string reply;
      {
        std::lock_guard lock(mutex_);
        reply = reply_;
      }
      for (size_t sent = 0; sent < reply.size();) {
        const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client stopped reading
        sent += static_cast<size_t>(n);
      }
      close(connection);
      std::lock_guard lock(mutex_);
      ++answered_;
      done_.notify_all();
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable done_;
  std::string reply_;
  std::uint64_t expected_ = 0;
  std::uint64_t answered_ = 0;
};

// Text of the reply as the client shows it: printable bytes only, at most 80, no blanks at the end.
std::string Shown(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size() && shown.size() < 80; ++i) {
    if (text[i] >= 0x20 && text[i] < 0x7f) shown += text[i];
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// "404 Not Found" of the status line "HTTP/1.1 404 Not Found", as the client names it.
std::string ShownStatus(std::string_view line) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return {};
  line.remove_prefix(space + 1);
  return Shown(line.substr(0, line.find_first_of("\r\n")));
}

std::string Answered(std::string_view status) { return "the service answered \"" + std::string(status) + "\""; }

constexpr std::string_view kEncodedBefore = "the reply came in the \"";
constexpr std::string_view kEncodedAfter = "\" encoding, which was not asked for";
std::string CameEncoded(std::string_view coding) {
  return std::string(kEncodedBefore) + std::string(coding) + std::string(kEncodedAfter);
}

// The code of a status line "HTTP/1.0 200 ..." or "HTTP/1.1 200 ...", its code ended by a blank or
// the line's end; 0 for any other line. curl cannot read such a line's code otherwise.
int StatusCode(std::string_view line) {
  if (!(line.starts_with("HTTP/1.0 ") || line.starts_with("HTTP/1.1 ")) || line.size() < 13) return 0;
  const std::string_view code = line.substr(9, 3);
  const bool ended = line[12] == ' ' || line[12] == '\r' || line[12] == '\n';
  return Digits(code) && ended ? std::stoi(std::string(code)) : 0;
}

bool Interim(int status) { return status >= 100 && status < 200 && status != 101; }

// A text of digits without its leading zeros, which do not make a length larger.
std::string_view Significant(std::string_view digits) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  return digits;
}

// Whether a text of digits names a length above the limit.
bool AboveLimit(std::string_view digits) {
  digits = Significant(digits);
  return digits.size() > 18 || (!digits.empty() && std::stoull(std::string(digits)) > HTTPSocket::kMaxReplyBytes);
}

// Whether a text of digits names a length of 2^63 or more, which no 64-bit count holds.
bool Overflows(std::string_view digits) {
  constexpr std::string_view kMaxCount = "9223372036854775807";
  digits = Significant(digits);
  return digits.size() > kMaxCount.size() || (digits.size() == kMaxCount.size() && digits > kMaxCount);
}

// ---- What holds for any bytes ----

// Where each line of the reply begins that the client may take for a head's status line, whatever
// curl makes of the bytes: the first line, and every line after one that ends a head (a line that
// begins with CR or is empty), until a head whose status line is clearly final has ended.
std::vector<size_t> HeadStarts(std::string_view raw) {
  std::vector<size_t> starts;
  bool atStart = true;
  int status = 0;
  for (size_t at = 0; at < raw.size();) {
    const size_t end = raw.find('\n', at);
    const std::string_view line = raw.substr(at, end == raw.npos ? raw.npos : end - at);
    const bool endsHead = line.empty() || line.front() == '\r';
    if (atStart) {
      starts.push_back(at);
      status = StatusCode(line);
      atStart = endsHead;
    } else if (endsHead) {
      if (status >= 200) break;
      atStart = true;
    }
    if (end == raw.npos) break;
    at = end + 1;
  }
  return starts;
}

// Whether `coding` is what the client would name of a line after the first: a Content-Encoding
// header's value, or a line folded into one. curl hands over a head's line up to its LF and a
// trailer's up to its first CR or LF.
bool NamedCoding(std::string_view raw, std::string_view coding) {
  for (size_t at = raw.find('\n'), end; at != raw.npos; at = end) {
    end = raw.find('\n', at + 1);
    const std::string_view line = raw.substr(at + 1, end == raw.npos ? raw.npos : end - at - 1);
    std::vector<std::string_view> handed;
    if (end != raw.npos) handed.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    if (line.find('\r') != line.npos) handed.push_back(line.substr(0, line.find('\r')));
    for (const std::string_view text : handed) {
      std::optional<std::string_view> value;
      if (text.starts_with(' ') || text.starts_with('\t')) {
        value = text;
      } else if (const size_t colon = text.find(':'); colon != text.npos) {
        if (Lower(Trimmed(text.substr(0, colon), " \t")) == "content-encoding") value = text.substr(colon + 1);
      }
      if (value && !Trimmed(*value, " \t").empty() && Shown(Trimmed(*value, " \t")) == coding) return true;
    }
  }
  return false;
}

// What must hold whatever curl makes of the bytes.
void CheckAnyReply(std::string_view raw, const HTTPSocket& socket, const std::string& body) {
  using Failure = HTTPSocket::Failure;
  const std::string reason = socket.FailureReason();
  Check(socket.Failed() == (socket.LastFailure() != Failure::None));
  Check(reason.empty() == !socket.Failed());
  Check(reason.size() <= 200);
  for (const char c : reason) Check(c >= 0x20 && c < 0x7f);
  if (socket.Failed()) Check(body.empty());

  // The service's answer is a status line of one of the reply's heads, never a later line.
  if (socket.LastFailure() == Failure::Status) {
    const std::vector<size_t> starts = HeadStarts(raw);
    Check(std::any_of(starts.begin(), starts.end(), [&](size_t at) {
      return reason == Answered(ShownStatus(raw.substr(at, raw.find('\n', at) - at)));
    }));
  }
  // A refused coding is one the reply names in a head or a trailer. Not always the final head's:
  // curl may take a status line's code and refuse the line itself, so that the client never sees
  // that head begin.
  if (socket.LastFailure() == Failure::Encoded) {
    Check(reason.starts_with(kEncodedBefore) && reason.ends_with(kEncodedAfter));
    const std::string coding =
        reason.substr(kEncodedBefore.size(), reason.size() - kEncodedBefore.size() - kEncodedAfter.size());
    Check(NamedCoding(raw, coding));
  }
  // Only an announced length, or a transfer coding curl undoes, can make a reply here too large.
  const std::string lower = Lower(raw);
  const bool transferCoded = lower.find("transfer-encoding") != std::string::npos;
  if (socket.LastFailure() == Failure::TooLarge) {
    Check(lower.find("content-length") != std::string::npos || transferCoded);
  }
  // A first head that clearly is final and no success fails the reply, whatever follows it.
  if (const int first = StatusCode(raw); first >= 200 && first / 100 != 2) Check(socket.Failed());
  if (socket.Failed()) return;
  Check(body.size() <= HTTPSocket::kMaxReplyBytes);
  // A reply that stopped inside its head is cut short, even where curl takes it as whole.
  bool headEnded = false;
  for (size_t at = raw.find('\n'); at != raw.npos && !headEnded; at = raw.find('\n', at + 1)) {
    headEnded =
        at + 1 < raw.size() && (raw[at + 1] == '\n' || (raw[at + 1] == '\r' && raw.find('\n', at + 1) != raw.npos));
  }
  Check(headEnded);
  // Unless a transfer coding is named (curl decodes some), the body is the reply's own bytes,
  // and begins after a line end of the head.
  if (!transferCoded && !body.empty()) {
    bool found = false;
    for (size_t at = raw.find(body); at != std::string_view::npos && !found; at = raw.find(body, at + 1)) {
      found = at > 0 && raw[at - 1] == '\n';
    }
    Check(found);
  }
}

// ---- What a clear reply must give, exactly ----
//
// A reply is clear where it is strictly well-formed HTTP/1.1: heads of a status line and field
// lines, each ended by CRLF, with no other CR or LF and no folding; interim heads and a 101 or 204
// without a length or a transfer coding; a final head with at most one Content-Length, all
// digits, or else one Transfer-Encoding, "chunked", whose chunk-size lines are hex and whose
// trailer lines are field lines. The bytes may stop in the body, which cuts the reply short, but
// not in a head; what follows a whole body is never read.
//
// A length no 64-bit count holds stays clear and is held to its exact outcome: curl refuses it as
// too large at its own line, before it reads the next, unless the status has no body (a 304). A
// coding on an earlier line has been noted by then, and wins as it does over any length.

bool TokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool FieldChar(char c) { return (c > 0x20 && c < 0x7f) || c == ' ' || c == '\t'; }

bool HexChar(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

struct Field {
  std::string name;  // in lower case
  std::string_view value;
};

// "name: value" without its CRLF, the value without blanks around it; none unless strictly that.
std::optional<Field> FieldLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  const std::string_view name = line.substr(0, colon), value = line.substr(colon + 1);
  if (!std::all_of(name.begin(), name.end(), TokenChar) || !std::all_of(value.begin(), value.end(), FieldChar)) {
    return std::nullopt;
  }
  return Field{Lower(name), Trimmed(value, " \t")};
}

// The line at `at` up to its CRLF, moving `at` past it; none where no CRLF follows.
std::optional<std::string_view> LineAt(std::string_view raw, size_t& at) {
  const size_t end = raw.find("\r\n", at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = raw.substr(at, end - at);
  at = end + 2;
  return line;
}

// Whether the rest is a line the reply stopped in: `allowed` bytes, with at most a CR last.
bool StoppedInLine(std::string_view rest, bool (*allowed)(char)) {
  if (rest.ends_with('\r')) rest.remove_suffix(1);
  return std::all_of(rest.begin(), rest.end(), allowed);
}

// The coding a Content-Encoding field names, as the client shows it; none for "identity".
std::optional<std::string> Coding(const Field& field) {
  if (field.name != "content-encoding" || field.value.empty() || Lower(field.value) == "identity") return std::nullopt;
  return Shown(field.value);
}

struct ChunkedBody {
  bool whole = false;
  std::string bytes;
  std::optional<std::string> coding;  // the first that a trailer line curl handed over names
};

// A chunked body as curl reads it; none where it is not clear. curl takes at most 16 hex digits
// of a size and gives up on a longer one, whatever it says.
std::optional<ChunkedBody> ReadChunked(std::string_view rest) {
  ChunkedBody body;
  size_t at = 0;
  for (;;) {
    const auto size = LineAt(rest, at);
    if (!size) return StoppedInLine(rest.substr(at), HexChar) ? std::optional(body) : std::nullopt;
    if (size->empty() || !std::all_of(size->begin(), size->end(), HexChar)) return std::nullopt;
    if (size->size() > 16) return body;
    const std::uint64_t bytes = std::stoull(std::string(*size), nullptr, 16);
    if (bytes == 0) break;
    if (rest.size() - at < bytes) return body;
    const std::string_view data = rest.substr(at, bytes), end = rest.substr(at + bytes, 2);
    if (end != "\r\n") {
      const bool stopped = end.size() < 2 && std::string_view("\r\n").starts_with(end);
      return stopped ? std::optional(body) : std::nullopt;
    }
    body.bytes += data;
    at += bytes + 2;
  }
  for (;;) {
    const auto line = LineAt(rest, at);
    if (!line) {
      // curl takes the body as whole once the CR of its last line has come, and hands a trailer
      // line over at its CR, before the LF.
      const std::string_view stopped = rest.substr(at);
      body.whole = stopped == "\r";
      if (stopped.size() > 1 && stopped.ends_with('\r')) {
        const auto field = FieldLine(stopped.substr(0, stopped.size() - 1));
        if (!field) return std::nullopt;
        if (!body.coding) body.coding = Coding(*field);
        return body;
      }
      return StoppedInLine(stopped, FieldChar) ? std::optional(body) : std::nullopt;
    }
    if (line->empty()) break;
    const auto field = FieldLine(*line);
    if (!field) return std::nullopt;
    if (!body.coding) body.coding = Coding(*field);
  }
  body.whole = true;
  return body;
}

struct Outcome {
  HTTPSocket::Failure failure;
  std::string reason;  // held only where it names something of the reply
  std::string body;
};

// What the client must make of a clear reply; none where the reply is not clear.
std::optional<Outcome> ClearOutcome(std::string_view raw) {
  using Failure = HTTPSocket::Failure;
  size_t at = 0;
  std::string interimStatus;
  for (;;) {
    // Only interim heads came: the last one is all the service answered.
    if (at == raw.size() && at > 0) return Outcome{Failure::Status, Answered(interimStatus), ""};
    const auto statusLine = LineAt(raw, at);
    const int status = statusLine ? StatusCode(*statusLine) : 0;
    if (status < 100 || status > 599 || statusLine->size() < 13 || (*statusLine)[12] != ' ' ||
        !std::all_of(statusLine->begin() + 13, statusLine->end(), FieldChar)) {
      return std::nullopt;
    }
    std::vector<Field> fields;
    for (;;) {
      const auto line = LineAt(raw, at);
      if (!line) return std::nullopt;
      if (line->empty()) break;
      const auto field = FieldLine(*line);
      if (!field) return std::nullopt;
      fields.push_back(*field);
    }
    std::vector<std::string_view> lengths, transfers;
    std::optional<std::string> coding;
    bool codingBeforeLength = false;
    for (const Field& field : fields) {
      if (field.name == "content-length") {
        lengths.push_back(field.value);
        codingBeforeLength = coding.has_value();
      }
      if (field.name == "transfer-encoding") transfers.push_back(field.value);
      if (!coding) coding = Coding(field);
    }
    const bool framed = !lengths.empty() || !transfers.empty();
    if (Interim(status)) {
      if (framed) return std::nullopt;
      interimStatus = ShownStatus(*statusLine);
      continue;
    }
    if ((status == 101 || status == 204) && framed) return std::nullopt;
    if (lengths.size() > 1 || (lengths.size() == 1 && !Digits(lengths[0]))) return std::nullopt;
    if (!transfers.empty() && (transfers.size() > 1 || Lower(transfers[0]) != "chunked" || !lengths.empty())) {
      return std::nullopt;
    }
    const std::string_view rest = raw.substr(at);
    std::optional<ChunkedBody> chunked;
    if (!transfers.empty() && !(chunked = ReadChunked(rest))) return std::nullopt;
    const bool tooLong = !lengths.empty() && AboveLimit(lengths[0]);
    const std::string answered = Answered(ShownStatus(*statusLine));

    // A 101 switches away from HTTP: nothing after it is read.
    if (status == 101) return Outcome{Failure::Status, answered, ""};
    if (!lengths.empty() && Overflows(lengths[0]) && status != 304 && !codingBeforeLength) {
      return Outcome{Failure::TooLarge, "", ""};
    }
    // A coding in the head is refused before curl weighs the length; a 304 has no body to weigh.
    if (status / 100 != 2) {
      if (!coding && status != 304 && tooLong) return Outcome{Failure::TooLarge, "", ""};
      return Outcome{Failure::Status, answered, ""};
    }
    if (coding) return Outcome{Failure::Encoded, CameEncoded(*coding), ""};
    if (status == 204) return Outcome{Failure::None, "", ""};
    if (tooLong) return Outcome{Failure::TooLarge, "", ""};
    if (!lengths.empty()) {
      const std::uint64_t length = std::stoull(std::string(lengths[0]));
      if (rest.size() < length) return Outcome{Failure::CutShort, "", ""};
      return Outcome{Failure::None, "", std::string(rest.substr(0, length))};
    }
    if (chunked) {
      if (chunked->coding) return Outcome{Failure::Encoded, CameEncoded(*chunked->coding), ""};
      if (!chunked->whole) return Outcome{Failure::CutShort, "", ""};
      return Outcome{Failure::None, "", chunked->bytes};
    }
    // No reply here comes near the limit, so a body that ends when the server closes is whole.
    return Outcome{Failure::None, "", std::string(rest)};
  }
}

// The raw reply, answered to a real request: what holds for any bytes, and where the reply is
// clear, exactly what it says.
void Reply(std::string_view raw) {
  static RawServer* server = [] {
    auto* s = new RawServer;
    HTTPSocket::RouteHostForTesting("reply.test", s->Port());
    return s;
  }();
  HTTPSocket socket;
  std::string body;
  // The server sends all it has and closes, so the time-out is reached only when a loaded machine
  // starves its thread.
  server->Answer(std::string(raw), [&] { body = socket.Get("http://reply.test/timedtext", 5); });

  CheckAnyReply(raw, socket, body);
  if (const auto expected = ClearOutcome(raw)) {
    Check(socket.LastFailure() == expected->failure);
    if (!expected->reason.empty()) Check(socket.FailureReason() == expected->reason);
    Check(body == expected->body);
  }
}

// Every byte may stand in an address's path or query, and every "%" starts an escape.
void CheckAddressPart(std::string_view part) {
  for (size_t i = 0; i < part.size(); ++i) {
    const auto byte = static_cast<unsigned char>(part[i]);
    Check(byte > 0x20 && byte < 0x7f && std::string_view("\"<>{}|\\^`#").find(part[i]) == std::string_view::npos);
    if (byte == '%') {
      Check(i + 2 < part.size() && std::isxdigit(static_cast<unsigned char>(part[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(part[i + 2])));
    }
  }
}

// Every "%XX" becomes its byte; any other byte, "%" included, stays.
std::string Unescaped(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// The address begins with `prefix`; the rest is safe, and reads back as `pieces` read.
void CheckAddress(const std::string& address, const std::string& prefix, const std::string& pieces) {
  Check(address.starts_with(prefix));
  const std::string_view rest = std::string_view(address).substr(prefix.size());
  CheckAddressPart(rest);
  Check(Unescaped(rest) == Unescaped(pieces));
}

// A length byte, the identifier, then the language code (also read as a hit's timecode).
void Addresses(std::string_view bytes) {
  if (bytes.empty()) return;
  const size_t split = std::min<size_t>(static_cast<std::uint8_t>(bytes[0]), bytes.size() - 1);
  const std::string identifier(bytes.substr(1, split));
  const std::string code(bytes.substr(1 + split));

  // Escaping keeps what already is an escape, so escaping again changes nothing.
  const std::string escaped = EscapeForAddress(identifier);
  CheckAddressPart(escaped);
  Check(Unescaped(escaped) == Unescaped(identifier));
  Check(EscapeForAddress(escaped) == escaped);

  CheckAddress(captions::TrackListAddress(identifier),
               "http://" + std::string(hosts::kTrackList) + "/timedtext?type=list&v=", identifier);
  const std::string watch = "https://" + std::string(hosts::kVideo) + "/watch?v=";
  CheckAddress(word_search::WatchAddress(identifier), watch, identifier);
  // Blanks go from both pieces before anything is escaped.
  CheckAddress(captions::CaptionAddress(identifier, code),
               "https://" + std::string(hosts::kVideo) + "/api/timedtext?&v=",
               ReplaceAll(identifier, " ", "") + "&lang=" + ReplaceAll(code, " ", ""));
  const std::string at = word_search::WatchAddressAt(identifier, word_search::timecodeToSecs(code));
  Check(at.starts_with(word_search::WatchAddress(identifier) + "&t="));
  CheckAddressPart(std::string_view(at).substr(watch.size()));
}

// The extension byte, then the language name as the service gives it.
void FileName(std::string_view bytes) {
  if (bytes.empty()) return;
  static constexpr std::string_view kExtensions[] = {".txt", ".srt", ".vtt"};
  const std::string_view extension = kExtensions[static_cast<std::uint8_t>(bytes[0]) % 3];
  const std::string stem = captions::FileNameStem(bytes.substr(1));
  const std::string name = captions::ProposedFileName(stem, extension);

  Check(name.ends_with(extension));
  const std::string_view base = std::string_view(name).substr(0, name.size() - extension.size());
  Check(!base.empty() && base != "." && base != "..");
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    Check(c != '/' && c != '\\' && byte >= 0x20 && byte != 0x7f);
  }
  if (stem.empty() || stem == "." || stem == "..") {
    Check(base == "captions");
    return;
  }
  // Otherwise byte for byte the stem, a refused byte made "_".
  Check(base.size() == stem.size());
  for (size_t i = 0; i < base.size(); ++i) {
    const auto byte = static_cast<unsigned char>(stem[i]);
    const bool refused = stem[i] == '/' || stem[i] == '\\' || byte < 0x20 || byte == 0x7f;
    Check(base[i] == (refused ? '_' : stem[i]));
  }
}

// A well-formed WebVTT timecode, hh[h...]:mm:ss.fff, gives its whole seconds exactly while they
// are few enough for the seven significant digits a number text keeps.
void CheckSeconds(std::string_view timecode) {
  const std::string seconds = word_search::timecodeToSecs(timecode);
  Check(PlainNumber(seconds));
  const auto fields = Split(timecode, ":");
  if (fields.size() != 3 || fields[0].size() < 2 || fields[0].size() > 12 || !Digits(fields[0])) return;
  if (fields[1].size() != 2 || !Digits(fields[1]) || fields[2].size() != 6 || fields[2][2] != '.') return;
  if (!Digits(fields[2].substr(0, 2)) || !Digits(fields[2].substr(3))) return;
  Check(Digits(seconds));
  const std::int64_t whole =
      std::stoll(fields[0]) * 3600 + std::stoll(fields[1]) * 60 + std::stoll(fields[2].substr(0, 2));
  if (whole < 10'000'000) Check(seconds == std::to_string(whole));
}

bool HasTag(std::string_view text) {
  return text.find("<p>") != std::string_view::npos || text.find("<P>") != std::string_view::npos;
}

std::string WithoutTagBytes(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (std::string_view(" <>pP").find(c) == std::string_view::npos) kept += c;
  }
  return kept;
}

// The line-end byte, then lines: the search term, the identifier, and one caption text per hit,
// whose leading number is its start.
void Results(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string lineEnd = bytes[0] & 1 ? "\r\n" : "\n";
  std::vector<std::string> lines = Split(bytes.substr(1), "\n");
  while (lines.size() < 2) lines.emplace_back();
  std::vector<word_search::ResultsRow> rows;
  std::string rowsAsWritten;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string plain = captions::SecsToTimecode(Val(lines[i]));
    rows.push_back({captions::WebVTTForm(captions::SubRipForm(plain)), lines[i]});
    rowsAsWritten += "[" + rows.back().timecode + "]\t" + lines[i] + lineEnd + lineEnd;
    CheckSeconds(rows.back().timecode);
    CheckSeconds(lines[i]);
  }

  const std::string body = word_search::ResultsBody(rows, lineEnd);
  // Only blanks and the paragraph tags are taken out; every other byte stays, in order.
  Check(WithoutTagBytes(body) == WithoutTagBytes(rowsAsWritten));
  const size_t blanks = Count(body, ' '), blanksWritten = Count(rowsAsWritten, ' ');
  // A pair of blanks becomes one: never fewer than half of them remain.
  Check(blanks <= blanksWritten && 2 * blanks >= blanksWritten);
  Check((blanks < blanksWritten) == (rowsAsWritten.find("  ") != std::string::npos));
  // A pair can remain only from a longer run or a removed tag between two blanks.
  if (rowsAsWritten.find("   ") == std::string::npos && !HasTag(rowsAsWritten)) {
    Check(body.find("  ") == std::string::npos);
  }
  // A tag can remain only where taking one out joins a "<" to a "p>", or a "<p" to a ">".
  if (rowsAsWritten.find("<<") == std::string::npos && rowsAsWritten.find("<p<") == std::string::npos &&
      rowsAsWritten.find("<P<") == std::string::npos) {
    Check(!HasTag(body));
  }
  size_t from = 0;
  for (const auto& row : rows) {
    const size_t at = body.find("[" + row.timecode + "]\t", from);
    Check(at != std::string::npos && (from > 0 || at == 0));
    from = at + 1;
  }

  const std::string heading = word_search::ResultsHeading(lines[0], lines[1]);
  Check(heading.starts_with("Search results for the term '" + lines[0] + "' in the video: "));
  Check(heading.ends_with(word_search::WatchAddress(lines[1])));
  const std::string file = word_search::ResultsFileText(heading, body, lineEnd);
  Check(file.starts_with(heading + lineEnd + lineEnd) && file.ends_with(body + lineEnd));
  Check(file.size() == heading.size() + body.size() + 3 * lineEnd.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      Reply(bytes);
      break;
    case 1:
      Addresses(bytes);
      break;
    case 2:
      FileName(bytes);
      break;
    case 3:
      Results(bytes);
      break;
  }
  return 0;
}
