#include "captions/track_list.h"

#include "captions/hosts.h"
#include "toolkit/http_socket.h"
#include "toolkit/regex.h"
#include "toolkit/text.h"

namespace captions {

namespace {

bool Matches(const std::string& pattern, const std::string& text) {
  RegEx test;
  test.SearchPattern = pattern;
  return test.Search(text).has_value();
}

// ".be/" for a short-link host "youtu.be".
std::string ShortLinkSeparator() {
  const std::string host = hosts::kShortLink;
  return "." + Split(host, ".").back() + "/";
}

AddressReading Identifier(const std::string& address, std::string_view separator) {
  const auto chunks = Split(address, separator);
  // The regular expression can match where the literal separator is absent (case, or a dot of
  // the host name matching another character): no identifier, so no address.
  if (chunks.size() < 2) return {"", std::string(kNotAnAddressMessage)};
  // A fragment ("#t=30") is the browser's, never part of the video's name.
  return {chunks[1].substr(0, chunks[1].find('#')), ""};
}

}  // namespace

AddressReading ReadAddress(const std::string& pasted) {
  // A pasted address often brings a blank or a line end along.
  const std::string address(Trimmed(pasted, " \t\r\n"));
  if (address.empty()) return {"", std::string(kEmptyAddressMessage)};
  if (Matches("\\?v=", address)) return Identifier(address, "v=");
  // The host name is used as a pattern as it stands: its dots match any character.
  if (Matches(std::string(hosts::kShortLink) + "/", address)) return Identifier(address, ShortLinkSeparator());
  return {"", std::string(kNotAnAddressMessage)};
}

std::string TrackListFailureMessage(const HTTPSocket& socket) {
  std::string message = "The list of caption languages could not be fetched: " + socket.FailureReason() + ".";
  switch (socket.LastFailure()) {
    case HTTPSocket::Failure::Connection:
    case HTTPSocket::Failure::TimedOut:
    case HTTPSocket::Failure::CutShort:
      message += " Check your internet connection and try again.";
      break;
    default:
      break;
  }
  return message;
}

std::string TrackListAddress(std::string_view identifier) {
  return "http://" + std::string(hosts::kTrackList) + "/timedtext?type=list&v=" + EscapeForAddress(identifier);
}

std::string MarkTrackList(std::string_view reply) {
  return ReplaceAll(ReplaceAll(reply, "\">", "\">:::"), "\"/>", "\"/>:::");
}

std::vector<std::string> CutTrackList(std::string_view marked) {
  std::vector<std::string> chunks = Split(marked, ":::");
  if (chunks.size() < 3) return {};
  chunks.pop_back();
  chunks.erase(chunks.begin());
  return chunks;
}

std::optional<TrackRow> ReadTrackRow(std::string_view chunk) {
  TrackRow row;
  row.element = ReplaceAll(ReplaceAll(chunk, "<track id=\"", ""), "\" name=\"\" ", " ");
  const auto afterCode = Split(row.element, "lang_code=\"");
  if (afterCode.size() < 2) return std::nullopt;
  const auto afterCodeAttribute = Split(row.element, "lang_code=");
  const auto afterName = Split(afterCodeAttribute[1], "lang_translated=\"");
  if (afterName.size() < 2) return std::nullopt;
  row.code = Split(afterCode[1], "\"")[0];
  row.name = Replace(afterName[1], "\"/>", "");
  return row;
}

std::string RemoveDefaultMarker(std::string_view name) { return Replace(name, "\" lang_default=\"true", ""); }

}  // namespace captions
