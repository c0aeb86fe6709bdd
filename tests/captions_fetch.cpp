// The caption fetch of one language row: the request, the cut document in the working buffer and
// the fields, and what a failed connection shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/caption_fields.h"
#include "support/gui/caption_session.h"

namespace {

using test_support::CaptionSession;
using test_support::HttpReply;
using test_support::TimedTextReply;

// The text that follows "Error code: <number>" in every connection message.
const std::string kConnectionTail =
    " - A connection to YouTube was not able to be established. Check your internet connection and try again.";

// CaptionSession supplies the window, the language rows, the served replies and the recorded
// requests.
class Fetch : public CaptionSession {};

TEST_F(Fetch, CutsTheExampleIntoItsFieldsAndKeepsTheDocument) {
  const std::int64_t row = AddLanguage("English", "en", "abc");
  ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
  const auto fetch = window.fetchCaptionFields(row);
  ASSERT_TRUE(fetch);
  EXPECT_EQ(fetch->stem, "English");
  // Two captions give two triples of start, duration and text plus a trailing empty field: seven
  // fields in all.
  const std::vector<std::string> fields = {"1.5", "2.25", "Hello there", "65.25", "2.5", "don't stop", ""};
  EXPECT_EQ(fetch->captionFields, fields);
  // The working buffer joins those fields with " ||| ", so it ends with the separator before the
  // empty last field.
  EXPECT_EQ(window.TextArea1().Text(), "1.5 ||| 2.25 ||| Hello there ||| 65.25 ||| 2.5 ||| don't stop ||| ");
  EXPECT_EQ(CaptionRequests().back().target, "/api/timedtext?&v=abc&lang=en");
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(Rows(), std::vector<std::string>{"English|en"}) << "the row itself is not changed";
}

TEST_F(Fetch, DecodesOnlyTheTwoEntitiesTheServiceWrites) {
  const std::int64_t row = AddLanguage("English", "en");
  // "&amp;quot;" and "&amp;#39;" become a quote and an apostrophe, while "&amp;amp;" and "&lt;"
  // stay as they were. One triple plus the trailing empty field makes four fields.
  ServeCaptions("en", {.body = TimedTextReply({{"0", "1", "&amp;quot;Hi&amp;quot;, it&amp;#39;s &amp;amp; &lt;b&gt;"}})});
  const auto fetch = window.fetchCaptionFields(row);
  ASSERT_TRUE(fetch);
  ASSERT_EQ(fetch->captionFields.size(), 4u);
  EXPECT_EQ(fetch->captionFields[2], "\"Hi\", it's &amp;amp; &lt;b&gt;");
}

TEST_F(Fetch, RemovesEveryBlankFromTheAddressButNotFromTheStem) {
  const struct {
    const char* name;
    const char* code;
    const char* vidCode;
    const char* target;
    const char* stem;
  } cases[] = {
      {"Old English", "a ng", "a b c", "/api/timedtext?&v=abc&lang=ang", "Old English"},
      {"English\" lang_default=\"true", "en", "abc&t=5", "/api/timedtext?&v=abc&t=5&lang=en", "English"},
  };
  ServeCaptions("ang", {});
  ServeCaptions("en", {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t row = AddLanguage(c.name, c.code, c.vidCode);
    const auto fetch = window.fetchCaptionFields(row);
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->stem, c.stem);
    EXPECT_EQ(CaptionRequests().back().target, c.target);
    // Fetching never rewrites the language cell.
    EXPECT_EQ(window.Listbox1().Cell(row, 0), c.name) << "column 0 keeps what it held";
  }
}

TEST_F(Fetch, AnEmptyBodyWithoutAnErrorIsATrackWithoutCaptions) {
  const std::int64_t row = AddLanguage("English", "en");
  // An empty reply still succeeds, clears the buffer and yields no texts and no start times.
  ServeCaptions("en", {.body = ""});
  window.TextArea1().Text("left over");
  const auto fetch = window.fetchCaptionFields(row);
  ASSERT_TRUE(fetch);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(window.TextArea1().Text(), "");
  EXPECT_TRUE(captions::CaptionTexts(fetch->captionFields).empty());
  EXPECT_TRUE(captions::PlainStartTimecodes(fetch->captionFields).empty());
}

TEST_F(Fetch, ARefusedConnectionShowsTheErrorNumber) {
  const std::int64_t row = AddLanguage("English", "en");
  RefuseVideoHost();
  window.TextArea1().Text("left over");
  EXPECT_FALSE(window.fetchCaptionFields(row));
  // A refused connection fails the fetch, reports the socket's error number and leaves the buffer
  // empty.
  EXPECT_EQ(desktop.messages, std::vector<std::string>{"Error code: 111" + kConnectionTail});
  EXPECT_EQ(window.TextArea1().Text(), "") << "the buffer stays empty";
}

TEST_F(Fetch, AnUntrustedCertificateIsRefusedWithTheConnectionMessage) {
  const std::int64_t row = AddLanguage("English", "en");
  ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
  // With the trusted test certificate replaced, the reply that would otherwise be served fails on
  // the certificate.
  HTTPSocket::TrustCertificateForTesting("");
  EXPECT_FALSE(window.fetchCaptionFields(row));
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string& message = desktop.messages[0];
  EXPECT_EQ(message.rfind("Error code: ", 0), 0u) << message;
  EXPECT_NE(message.find(kConnectionTail), std::string::npos) << message;
  // The message must carry a real error number, not 0.
  EXPECT_NE(message.substr(0, message.find(kConnectionTail)), "Error code: 0");
}

}  // namespace
