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

// The header's value when the line is that header, its name right before the colon; else none.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view lowerName, bool blanksBeforeColon) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view name = line.substr(0, colon);
  if (Lower(blanksBeforeColon ? Trimmed(name, " \t") : name) != lowerName) return std::nullopt;
  return Trimmed(line.substr(colon + 1), " \t\r");
}

// 200 of "HTTP/1.1 200 OK"; 0 unless the text begins with such a status line, its code ended by a
// blank or the line's end.
int StatusCode(std::string_view text) {
  if (!(text.starts_with("HTTP/1.0 ") || text.starts_with("HTTP/1.1 ")) || text.size() < 13) return 0;
  const std::string_view code = text.substr(9, 3);
  const bool ended = text[12] == ' ' || text[12] == '\r' || text[12] == '\n';
  return Digits(code) && ended ? std::stoi(std::string(code)) : 0;
}

// Whether a text of digits names a length above the limit; leading zeros do not make it larger.
bool AboveLimit(std::string_view digits) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  return digits.size() > 18 || (!digits.empty() && std::stoull(std::string(digits)) > HTTPSocket::kMaxReplyBytes);
}

// Printable ASCII and tabs, with at most a CR at the end: a line as servers write it.
bool PlainLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::all_of(line.begin(), line.end(), [](char c) { return (c >= 0x20 && c < 0x7f) || c == '\t'; });
}

struct Head {
  size_t begin = 0;               // where its status line begins
  size_t end = 0;                 // just past the line that ended it, or the reply's end
  int status = 0;                 // of a clear status line, else 0
  bool ended = false;             // a line that ends a head came
  bool whole = false;             // ended, and no NUL byte in it
  bool plain = false;             // whole, and every line plain, each header a name and a colon
  bool encoded = false;           // a Content-Encoding, or a line folded into one, names a coding
  bool lengthAboveLimit = false;  // every Content-Length is a number above the limit, and there is one
  bool length = false;            // a Content-Length of any kind
  bool chunked = false;           // a Transfer-Encoding of just "chunked"
};

// The heads the reply begins with, as the client must read them. A head ends at a line that begins
// with CR or LF; a line that begins with NUL ends the whole reply as if it had come whole, and a
// line the reply never ended is no header. Another head follows only a whole interim one, and is
// read only when it begins with a clear status line that ends.
std::vector<Head> Heads(std::string_view reply) {
  std::vector<Head> heads;
  for (size_t at = 0;;) {
    Head head{.begin = at, .status = StatusCode(reply.substr(at))};
    size_t end = reply.find('\n', at);
    bool ended = false, inEncoding = false, lengthWithin = false;
    bool plain = end != reply.npos && PlainLine(reply.substr(at, end - at));
    for (size_t next; end != std::string_view::npos && (next = reply.find('\n', end + 1)) != std::string_view::npos;) {
      const std::string_view line = reply.substr(end + 1, next - end - 1);
      end = next;
      ended = line.empty() || line.front() == '\r';
      if (ended || line.front() == '\0') break;
      plain = plain && PlainLine(line) && line.find(':') != line.npos && line.front() != ':' && line.front() != ' ' &&
              line.front() != '\t';
      std::optional<std::string_view> encoding;
      if (line.front() == ' ' || line.front() == '\t') {
        if (inEncoding) encoding = Trimmed(line, " \t\r");
      } else {
        encoding = HeaderValue(line, "content-encoding", true);
        inEncoding = encoding.has_value();
        if (const auto length = HeaderValue(line, "content-length", false)) {
          head.length = true;
          (Digits(*length) && AboveLimit(*length) ? head.lengthAboveLimit : lengthWithin) = true;
        }
        const auto transfer = HeaderValue(line, "transfer-encoding", false);
        head.chunked = head.chunked || (transfer && Lower(*transfer) == "chunked");
      }
      head.encoded = head.encoded || (encoding && !encoding->empty() && Lower(*encoding) != "identity");
    }
    head.lengthAboveLimit = head.lengthAboveLimit && !lengthWithin;
    head.ended = ended;
    head.end = ended ? end + 1 : reply.size();
    head.whole = ended && reply.substr(at, end - at).find('\0') == std::string_view::npos;
    head.plain = head.whole && plain;
    heads.push_back(head);
    const bool interim = head.status >= 100 && head.status < 200 && head.status != 101;
    if (!head.whole || !interim) return heads;
    const bool statusFollows = StatusCode(reply.substr(end + 1)) != 0 && reply.find('\n', end + 1) != reply.npos;
    if (!statusFollows) return heads;
    at = end + 1;
  }
}

// Whether a header line names a coding other than none or "identity".
bool NamesCoding(std::string_view line) {
  const auto encoding = HeaderValue(line, "content-encoding", true);
  return encoding && !encoding->empty() && Lower(*encoding) != "identity";
}

// The trailer of a chunked body that clearly came whole: each chunk its size in hex on a line, its
// bytes and CRLF, up to the chunk of size 0; then the trailer's plain header lines and an empty
// line, with nothing after. None where the body is anything less clear.
std::optional<std::vector<std::string_view>> WholeChunkedTrailer(std::string_view body) {
  for (;;) {
    const size_t lineEnd = body.find("\r\n");
    const std::string_view size = body.substr(0, lineEnd);
    if (lineEnd == body.npos || size.empty() || size.size() > 6 ||
        size.find_first_not_of("0123456789abcdefABCDEF") != size.npos)
      return std::nullopt;
    const size_t bytes = std::stoul(std::string(size), nullptr, 16);
    body.remove_prefix(lineEnd + 2);
    if (bytes == 0) break;
    if (body.size() < bytes + 2 || body.substr(bytes, 2) != "\r\n") return std::nullopt;
    body.remove_prefix(bytes + 2);
  }
  std::vector<std::string_view> trailer;
  for (size_t lineEnd; (lineEnd = body.find("\r\n")) != body.npos;) {
    const std::string_view line = body.substr(0, lineEnd);
    body.remove_prefix(lineEnd + 2);
    if (line.empty()) return body.empty() ? std::optional(trailer) : std::nullopt;
    if (!PlainLine(line) || line.find(':') == line.npos || line.front() == ':' || line.front() == ' ' ||
        line.front() == '\t')
      return std::nullopt;
    trailer.push_back(line);
  }
  return std::nullopt;
}

// The raw reply, answered to a real request. What the client makes of it must agree with what
// the bytes say, wherever they say it clearly; lenient readings (bare LF line ends, folded or
// blank-led headers, heads that begin again) are only ever held to what must hold.
void Reply(std::string_view raw) {
  static RawServer* server = [] {
    auto* s = new RawServer;
    HTTPSocket::RouteHostForTesting("reply.test", s->Port());
    return s;
  }();
  using Failure = HTTPSocket::Failure;
  HTTPSocket socket;
  std::string body;
  server->Answer(std::string(raw), [&] { body = socket.Get("http://reply.test/timedtext", 1); });

  const std::string reason = socket.FailureReason();
  Check(socket.Failed() == (socket.LastFailure() != Failure::None));
  Check(reason.empty() == !socket.Failed());
  Check(reason.size() <= 200);
  for (const char c : reason) Check(c >= 0x20 && c < 0x7f);
  if (socket.Failed()) Check(body.empty());

  const bool transferEncoded = Lower(raw).find("transfer-encoding") != std::string::npos;
  const std::vector<Head> heads = Heads(raw);
  const Head& last = heads.back();
  // Only the final head's coding counts, an interim head having no body to encode; the final head
  // is known only where every head before it was clearly interim.
  const bool encoded = last.encoded && last.status >= 200;
  if (encoded) Check(socket.Failed());
  // A chunked body's trailer comes after the final head too, and a Content-Encoding there fails
  // the reply as one in the head does: the body it came with cannot be known to be plain.
  const bool trailerMayEncode =
      transferEncoded && Lower(raw.substr(last.begin)).find("content-encoding") != std::string::npos;
  if (last.status >= 200 && last.plain && !last.encoded && !trailerMayEncode) {
    Check(socket.LastFailure() != Failure::Encoded);
  }
  // Held only where every head is plain, so that the client surely reads the last as the final one.
  const bool plainHeads = std::all_of(heads.begin(), heads.end(), [](const Head& head) { return head.plain; });
  if (plainHeads && last.status / 100 == 2 && last.status != 204 && !last.encoded && last.chunked && !last.length) {
    if (const auto trailer = WholeChunkedTrailer(raw.substr(last.end))) {
      Check(std::any_of(trailer->begin(), trailer->end(), NamesCoding) == (socket.LastFailure() == Failure::Encoded));
    }
  }
  // Only a success whose body follows its head has its announced length held to the limit; a plain
  // head is refused for it before anything else, unless the client finds the head malformed.
  if (last.lengthAboveLimit && last.status / 100 == 2 && last.status != 204 && !transferEncoded) {
    Check(socket.Failed());
    const auto failure = socket.LastFailure();
    if (last.plain && !encoded) Check(failure == Failure::TooLarge || failure == Failure::Other);
  }
  // A final status that is no success is the service's answer; when the client read the reply
  // without complaint, it is named by the final head's code.
  if (last.status >= 200 && last.status / 100 != 2) {
    Check(socket.Failed());
    if (socket.LastFailure() == Failure::Status && socket.LastErrorCode() == 0) {
      Check(reason.starts_with("the service answered \"" + std::to_string(last.status)));
    }
  }
  if (socket.Failed()) return;
  // A reply that stopped inside its head is cut short, even where the client takes it as whole.
  Check(last.ended);
  Check(body.size() <= HTTPSocket::kMaxReplyBytes);
  // Unless chunked, the body is the reply's own bytes, and begins after a line end of the head.
  if (!transferEncoded && !body.empty()) {
    bool found = false;
    for (size_t at = raw.find(body); at != std::string_view::npos && !found; at = raw.find(body, at + 1)) {
      found = at > 0 && raw[at - 1] == '\n';
    }
    Check(found);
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
