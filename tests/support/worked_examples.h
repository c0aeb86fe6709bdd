#pragma once
// The worked examples of the files the program writes, with the line end as a parameter: written
// once here, so the writers' own tests, the window tests and the end-to-end test agree on them.

#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Two captions: "Hello there" from 1.5 s for 2.25 s, "don't stop" from 65.25 s for 2.5 s
// (TwoCaptionReply gives them as the service sends them).
struct TwoCaptions {
  std::vector<std::string> plainStarts = {"00:00:01.50", "00:01:05.25"};
  std::vector<std::string> starts = {"00:00:01,500", "00:01:05,250"};  // SubRip form
  std::vector<std::string> ends = {"00:00:03,750", "00:01:07,750"};
  std::vector<std::string> texts = {"Hello there", "don't stop"};
};

// The transcript forms: paragraph, line by line, line by line with timecode.
inline std::string TwoCaptionParagraph() { return "Hello there don't stop "; }
inline std::string TwoCaptionLines(const std::string& lineEnd) {
  return "Hello there" + lineEnd + "don't stop" + lineEnd;
}
inline std::string TwoCaptionTimedLines(const std::string& lineEnd) {
  return "[00:00:01.50]\tHello there" + lineEnd + "[00:01:05.25]\tdon't stop" + lineEnd;
}

// Text lines end with LF, blank lines with the line end: 91 and 100 bytes with CR LF.
inline std::string TwoCaptionSubRip(const std::string& lineEnd) {
  return "1\n00:00:01,500 --> 00:00:03,750\nHello there\n" + lineEnd +
         "2\n00:01:05,250 --> 00:01:07,750\ndon't stop\n" + lineEnd;
}
inline std::string TwoCaptionWebVTT(const std::string& lineEnd) {
  return "WEBVTT\n" + lineEnd + "1\n00:00:01.500 --> 00:00:03.750\nHello there\n" + lineEnd +
         "2\n00:01:05.250 --> 00:01:07.750\ndon't stop\n" + lineEnd;
}

// The results file for two hits, saved with "stop" in the search field while video "V" is current.
struct ResultsExample {
  std::vector<std::pair<std::string, std::string>> rows = {{"00:01:23.450", "don't stop"}, {"00:02:05.120", "stop it"}};
  std::string term = "stop", vidCode = "V";
};
inline std::string ResultsExampleFile(const std::string& lineEnd) {
  const std::string& L = lineEnd;
  return "Search results for the term 'stop' in the video: https://www.youtube.com/watch?v=V" + L + L +
         "[00:01:23.450]\tdon't stop" + L + L + "[00:02:05.120]\tstop it" + L + L + L;
}

}  // namespace test_support
