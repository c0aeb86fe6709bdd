#pragma once
// The hosts the program talks to, in one place.

namespace hosts {
// The caption service's track list, asked over plain http.
inline constexpr const char* kTrackList = "video.google.com";
// Timed text and watch pages, over https.
inline constexpr const char* kVideo = "www.youtube.com";
// Short links that name a video by its identifier alone.
inline constexpr const char* kShortLink = "youtu.be";
// The program's own help page, over http.
inline constexpr const char* kHelp = "quorvex.example.org";
}  // namespace hosts
