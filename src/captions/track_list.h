#pragma once
// The Search action's rules: which addresses name a video, how the identifier is cut out of one,
// and how the caption service's track list is cut into language rows. The reply is cut with
// literal patterns, never parsed, so the order of its attributes matters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HTTPSocket;

namespace captions {

inline constexpr std::string_view kEmptyAddressMessage = "Please paste a YouTube URL into the form first.";
inline constexpr std::string_view kNotAnAddressMessage = "This does not appear to be a YouTube URL.";
inline constexpr std::string_view kNoTracksMessage =
    "There are no transcripts available for this video. Auto-generated transcripts contain no data and cannot be "
    "downloaded.";

// Seconds without a byte before the track-list request gives up.
inline constexpr int kTrackListTimeoutSeconds = 300;

// What the address field yields: the video identifier, or the message that ends the action.
struct AddressReading {
  std::string identifier;  // meaningful only when message is empty
  std::string message;
  bool Accepted() const { return message.empty(); }
};

// A watch address (holding "?v=") gives the text after its first "v=" up to the next one; else a
// short link gives the text after its first ".<last label>/" up to the next one. Blanks, tabs and
// line ends around the address are ignored and the identifier ends where a fragment ("#") begins;
// otherwise it is taken as cut: nothing unescaped, any further query parameters attached.
AddressReading ReadAddress(const std::string& address);

// The message for a track-list request that failed: says whether the connection or the service
// failed.
std::string TrackListFailureMessage(const HTTPSocket& socket);

// "http://<track-list host>/timedtext?type=list&v=<identifier>", with what cannot stand in an
// address escaped.
std::string TrackListAddress(std::string_view identifier);

// Marks the end of every element with ":::" (the text the working buffer keeps afterwards).
std::string MarkTrackList(std::string_view reply);

// The chunks between the head and the tail of a marked reply: one per track element, in reply
// order. A reply without track elements gives none.
std::vector<std::string> CutTrackList(std::string_view marked);

struct TrackRow {
  std::string element;  // the chunk with its id opening and empty name attribute removed
  std::string code;     // column 1 of the language row
  std::string name;     // still holds the default marker of the default track
};

// Reads one chunk of CutTrackList. Nothing when the chunk holds no language code or no language
// name: it is not a track (an error page holding "\"/>", say) and is left out of the lists.
std::optional<TrackRow> ReadTrackRow(std::string_view chunk);

// The name with the first " lang_default="true" marker removed: column 0 of a language row,
// and the stem of the file a track is saved in.
std::string RemoveDefaultMarker(std::string_view name);

}  // namespace captions
