#include "captions/timecode.h"

#include <cmath>

#include "toolkit/text.h"

namespace captions {

namespace {

// About 115 days: no video runs that long.
constexpr double kBeyondAnyVideo = 1e7;

// The steps work on texts and read them back with Val on purpose: the whole minutes are the
// text of the quotient before its point, which decides where a remainder close to a whole minute
// lands. Kept this way so every timecode matches the ones the program has always written.
std::string Timecode(double s, std::string_view secondsPattern) {
  std::string hours = "00";
  std::string minutes = "00";
  std::string seconds;
  if (!std::isfinite(s)) {
    seconds = "0";  // no number of seconds reads as none, like a negative one
  } else if (s >= kBeyondAnyVideo) {
    // Str keeps seven digits of the minutes, so the steps below drift and finally write minutes
    // over 59 or below 0; this far out whole hours and minutes are counted instead.
    const double rest = std::fmod(s, 3600);
    hours = Format((s - rest) / 3600, "00");
    minutes = Str(Floor(rest / 60));
    seconds = Str(rest - Val(minutes) * 60);
  } else if (s >= 60) {
    minutes = Split(Str(s / 60), ".")[0];
    minutes = Format(Val(minutes), "00");
    seconds = Str(s - Val(minutes) * 60);
  } else {
    seconds = Str(s);
  }
  if (Val(seconds) < 10) seconds = "0" + seconds;
  if (Val(minutes) >= 60) {
    hours = Str(Floor(Val(minutes) / 60));
    hours = Format(Val(hours), "0");
    minutes = Str(Val(minutes) - Val(hours) * 60);
  }
  if (hours != "00" && Val(hours) < 10) hours = "0" + hours;
  seconds = Format(Val(seconds), secondsPattern);
  minutes = Format(Val(minutes), "00");
  if (Val(seconds) == 60) {
    seconds = Format(0, secondsPattern);
    minutes = Format(Val(minutes) + 1, "00");
    if (Val(minutes) == 60) {
      minutes = "00";
      hours = Format(Val(hours) + 1, "00");
    }
  }
  return hours + ":" + minutes + ":" + seconds;
}

}  // namespace

std::string SecsToTimecode(double seconds) { return Timecode(seconds, "00.00"); }

std::string ReturnTimecodeSRT(double seconds) { return Timecode(seconds, "00.000"); }

std::string TimecodeToSecs(std::string_view timecode) {
  const auto fields = Split(timecode, ":");
  auto field = [&](size_t i) { return i < fields.size() ? Val(fields[i]) : 0.0; };
  return Str(field(0) * 3600 + field(1) * 60 + field(2));
}

std::string SubRipForm(std::string_view plain) { return Replace(plain, ".", ",") + "0"; }

std::string WebVTTForm(std::string_view subRip) { return Replace(subRip, ",", "."); }

}  // namespace captions
