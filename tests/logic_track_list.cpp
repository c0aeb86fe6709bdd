#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "captions/hosts.h"
#include "captions/caption_fields.h"
#include "captions/track_list.h"
#include "word_search/results_file.h"

namespace {

using namespace captions;

TEST(TrackListAddress, IdentifierCutFromTheAddress) {
  struct Case {
    std::string address, identifier;
  };
  const Case accepted[] = {
      {"https://www.youtube.com/watch?v=abc123", "abc123"},
      {"https://www.youtube.com/watch?v=abc123&list=PL1&t=5", "abc123&list=PL1&t=5"},
      {"https://www.youtube.com/watch?v=abc&feature=v=xyz", "abc&feature="},  // only the text between the two
      {"https://m.youtube.com/nav=1?v=abc", "1?"},  // the first "v=" of the whole address counts
      {"https://youtu.be/abc123", "abc123"},
      {"https://youtu.be/abc123?t=42", "abc123?t=42"},
      {"https://youtu.be/watch?v=abc", "abc"},  // both tests pass: the watch rule wins
      // What a paste brings around the address is not part of it; a fragment is the browser's.
      {" \thttps://youtu.be/a b \r\n", "a b"},
      {"https://www.youtube.com/watch?v=abc#t=30", "abc"},
      {"https://www.youtube.com/watch?v=abc&t=5#frag&lang=x", "abc&t=5"},
      {"https://youtu.be/abc#t=30", "abc"},
      {"https://youtu.be/", ""},
  };
  for (const auto& c : accepted) {
    const AddressReading reading = ReadAddress(c.address);
    EXPECT_TRUE(reading.Accepted()) << c.address << ": " << reading.message;
    EXPECT_EQ(reading.identifier, c.identifier) << c.address;
  }
}

TEST(TrackListAddress, RejectedAddressesGetTheirMessage) {
  struct Case {
    std::string address;
    std::string_view message;
  };
  const Case rejected[] = {
      {"", kEmptyAddressMessage},
      {" \t\r\n", kEmptyAddressMessage},
      {"https://example.com/abc", kNotAnAddressMessage},
      {"https://www.youtube.com/watch", kNotAnAddressMessage},
      {"v=abc", kNotAnAddressMessage},  // no "?" before it
      // These pass the regular expressions (a dot matching any character, letters of either
      // case) but hold no literal separator to cut at, so there is no identifier.
      {"https://youtuXbe/abc", kNotAnAddressMessage},
      {"https://YOUTU.BE/abc", kNotAnAddressMessage},
      {"https://www.youtube.com/watch?V=abc", kNotAnAddressMessage},
  };
  for (const auto& c : rejected) {
    const AddressReading reading = ReadAddress(c.address);
    EXPECT_FALSE(reading.Accepted()) << c.address;
    EXPECT_EQ(reading.message, c.message) << c.address;
  }
}

// The identifier goes into every address as cut; only what cannot stand in an address is escaped,
// so the request carries exactly the identifier and the code.
TEST(TrackListAddress, WhatCannotStandInAnAddressIsEscaped) {
  const struct {
    std::string identifier, code;
    std::string trackList, caption, watch;
  } cases[] = {
      {"abc123", "en", "/timedtext?type=list&v=abc123", "/api/timedtext?&v=abc123&lang=en", "/watch?v=abc123"},
      {"abc&t=5", "pt-BR", "/timedtext?type=list&v=abc&t=5", "/api/timedtext?&v=abc&t=5&lang=pt-BR", "/watch?v=abc&t=5"},
      // Blanks leave the caption address as they always did; elsewhere they are escaped.
      {"a b", "a ng", "/timedtext?type=list&v=a%20b", "/api/timedtext?&v=ab&lang=ang", "/watch?v=a%20b"},
      {"x\"<>|#\xC3\xA9%zz%41", "e\tn", "/timedtext?type=list&v=x%22%3C%3E%7C%23%C3%A9%25zz%41",
       "/api/timedtext?&v=x%22%3C%3E%7C%23%C3%A9%25zz%41&lang=e%09n", "/watch?v=x%22%3C%3E%7C%23%C3%A9%25zz%41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(TrackListAddress(c.identifier), "http://" + std::string(hosts::kTrackList) + c.trackList);
    EXPECT_EQ(CaptionAddress(c.identifier, c.code), "https://" + std::string(hosts::kVideo) + c.caption);
    EXPECT_EQ(word_search::WatchAddress(c.identifier), "https://" + std::string(hosts::kVideo) + c.watch);
  }
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><transcript_list docid=\"-43\">";
const std::string kTail = "</transcript_list>";

std::string Track(const std::string& id, const std::string& code, const std::string& name,
                  const std::string& extra = "", bool isDefault = false) {
  return "<track id=\"" + id + "\" name=\"\" lang_code=\"" + code + "\"" + extra + " lang_translated=\"" + name +
         "\"" + (isDefault ? " lang_default=\"true\"" : "") + "/>";
}

using Rows = std::vector<std::pair<std::string, std::string>>;  // name, code

// What the language list receives for a reply.
Rows LanguageRows(const std::string& reply) {
  Rows rows;
  for (const auto& chunk : CutTrackList(MarkTrackList(reply))) {
    if (auto row = ReadTrackRow(chunk)) rows.emplace_back(RemoveDefaultMarker(row->name), row->code);
  }
  return rows;
}

TEST(TrackListReply, OneRowPerTrackInReplyOrder) {
  struct Case {
    std::string label, reply;
    Rows rows;
    size_t chunks = rows.size();  // between head and tail
  };
  const Case cases[] = {
      {"empty reply", "", {}},
      {"no track", kHead + kTail, {}},
      {"one track", kHead + Track("0", "en", "English") + kTail, {{"English", "en"}}},
      {"three tracks",
       kHead + Track("0", "de", "German") + Track("1", "en", "English", "", true) + Track("2", "fr", "French") + kTail,
       {{"German", "de"}, {"English", "en"}, {"French", "fr"}}},
      {"line ends between elements",
       kHead + "\r\n" + Track("0", "en", "English") + "\n  " + Track("1", "es", "Spanish") + "\n" + kTail,
       {{"English", "en"}, {"Spanish", "es"}}},
      {"attributes between code and name, references kept",
       kHead + Track("3", "fr", "Fran&#231;ais", " lang_original=\"Fran&#231;ais\" kind=\"asr\"") + kTail,
       {{"Fran&#231;ais", "fr"}}},
      {"reply cut short: the open last track is the tail",
       kHead + Track("0", "en", "English") + "<track id=\"1\" name=\"\" lang_code=\"de\" lang_trans", {{"English", "en"}}},
      {"error page holding \"/>", "<html><body class=\"e\">Not found <a href=\"/\"/></body></html>", {}, 1},
      {"chunk with a code but no name",
       kHead + "<track id=\"0\" name=\"\" lang_code=\"en\"/>" + Track("1", "it", "Italian") + kTail,
       {{"Italian", "it"}},
       2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageRows(c.reply), c.rows) << c.label;
    EXPECT_EQ(CutTrackList(MarkTrackList(c.reply)).size(), c.chunks) << c.label;
  }
}

TEST(TrackListReply, WorkingRowAndDefaultMarker) {
  const auto chunks = CutTrackList(MarkTrackList(kHead + Track("0", "en", "English", " x=\"y\"", true) + kTail));
  ASSERT_EQ(chunks.size(), 1u);
  const auto row = ReadTrackRow(chunks[0]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->element, "0 lang_code=\"en\" x=\"y\" lang_translated=\"English\" lang_default=\"true\"/>");
  EXPECT_EQ(row->code, "en");
  EXPECT_EQ(row->name, "English\" lang_default=\"true");
  EXPECT_EQ(RemoveDefaultMarker(row->name), "English");

  // A name that is not empty stays in the working row and changes neither code nor name.
  const auto named = ReadTrackRow("<track id=\"1\" name=\"CC\" lang_code=\"nl\" lang_translated=\"Dutch\"/>");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->element, "1\" name=\"CC\" lang_code=\"nl\" lang_translated=\"Dutch\"/>");
  EXPECT_EQ(named->code, "nl");
  EXPECT_EQ(named->name, "Dutch");
}

TEST(TrackListReply, MarkedReplyIsKept) {
  EXPECT_EQ(MarkTrackList("<a b=\"1\"><t c=\"2\"/></a>"), "<a b=\"1\">:::<t c=\"2\"/>:::</a>");
}

}  // namespace
