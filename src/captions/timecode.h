#pragma once
// Timecodes: hours, minutes and seconds joined by ":". The plain form has two fraction digits
// after a "."; the SubRip form has "," and a third fraction digit that is always 0; the WebVTT
// form is the SubRip form with "." again.

#include <string>
#include <string_view>

namespace captions {

// The plain form: at least two hour digits (no upper bound), minutes 00-59, seconds 00.00-59.99.
// A remainder that rounds up to a whole minute carries on; negative seconds, NaN and the
// infinities give 00:00:00.00.
std::string SecsToTimecode(double seconds);

// The same with three significant fraction digits ("00:00:59.996").
std::string ReturnTimecodeSRT(double seconds);

// The seconds a timecode denotes, as text ("01:02:05.50" gives "3725.5"). A "," ends the
// seconds, so a SubRip form loses its fraction; missing fields count as 0.
std::string TimecodeToSecs(std::string_view timecode);

// First "." becomes ",", then one "0" is appended.
std::string SubRipForm(std::string_view plain);

// First "," becomes ".".
std::string WebVTTForm(std::string_view subRip);

}  // namespace captions
