#pragma once
// What the caption operations need around them in tests and benchmarks: timed-text replies in the
// service's form and the video host's certificate.

#include <string>
#include <vector>

#include "captions/hosts.h"
#include "support/http_server.h"

namespace test_support {

struct Caption {
  std::string start, dur, text;
};

// A timed-text reply in the form the service writes it.
inline std::string TimedTextReply(const std::vector<Caption>& captions) {
  std::string reply = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><transcript>";
  for (const Caption& caption : captions) {
    reply += "<text start=\"" + caption.start + "\" dur=\"" + caption.dur + "\">" + caption.text + "</text>";
  }
  return reply + "</transcript>";
}

// Two captions, the second with the service's escaped apostrophe.
inline std::string TwoCaptionReply() {
  return TimedTextReply({{"1.5", "2.25", "Hello there"}, {"65.25", "2.5", "don&amp;#39;t stop"}});
}

// The test's certificate for the video host, made once per program (key generation is slow).
inline const TlsIdentity& VideoHostIdentity() {
  static const TlsIdentity identity = TlsIdentity::SelfSigned(hosts::kVideo);
  return identity;
}

}  // namespace test_support
