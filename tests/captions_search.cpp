// Search: the address, the track-list request and the language rows, through the real main window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/track_list.h"
#include "support/gui/caption_session.h"

namespace {

using test_support::CaptionSession;
using test_support::HttpReply;

// Drives the main window's search as a click would. Each test serves a canned track-list reply
// through the CaptionSession fixture, types an address and pushes the search button. It then
// compares the language rows, the hidden working list, the messages shown and the video code kept
// by the app. kHead, kTail and Track build the replies. ServeTrackList must come before SearchFor,
// because the next request gets the reply served last, and a later ServeTrackList replaces it.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><transcript_list docid=\"4711\">";
const std::string kTail = "</transcript_list>";

// Builds one self-closing track element with its attributes in a fixed order: id, an empty name,
// lang_code, then `extra` verbatim (so it must end in a space), lang_translated and, for a default
// track, lang_default. For example, Track("0", "en", "English") gives <track id="0" name=""
// lang_code="en" lang_translated="English"/>.
std::string Track(const std::string& id, const std::string& code, const std::string& name,
                  const std::string& extra = "", bool isDefault = false) {
  return "<track id=\"" + id + "\" name=\"\" lang_code=\"" + code + "\" " + extra + "lang_translated=\"" + name +
         "\"" + (isDefault ? " lang_default=\"true\"" : "") + "/>";
}

const std::string kThreeTracks =
    kHead + Track("0", "de", "German") + "\n" +
    Track("1", "en", "English", "lang_original=\"English\" ", true) + "\n" +
    Track("2", "pt-BR", "Portuguese (Brazil)", "lang_original=\"Portugu&#234;s\" cantran=\"true\" ") + kTail;

class Search : public CaptionSession {
 protected:
  // Sets the address field, then calls the search button's action handler with the button itself,
  // as a click would.
  void SearchFor(const std::string& address) {
    window.TextField1().Text(address);
    window.PushButton2_Action(window.PushButton2());
  }
};

// Rows are rendered as name|code. Each case clears the desktop messages first, so nothing from the
// previous case is counted.
TEST_F(Search, FillsOneRowPerTrackFromTheReply) {
  const std::string noTracks(captions::kNoTracksMessage);
  struct Case {
    const char* what;
    HttpReply reply;
    std::vector<std::string> rows;
    std::vector<std::string> messages;
  };
  const std::string errorPage =
      "<html><head><link rel=\"icon\" href=\"/favicon.ico\"/></head><body><p class=\"e\">Server Error</p></body></html>";
  // An empty reply and a list with no tracks give the same no-tracks message. A non-2xx status, an
  // unrequested gzip encoding and a connection cut inside the last track each give a
  // could-not-fetch message and no rows, even when the body holds valid track XML.
  const Case cases[] = {
      {"no track", {.body = kHead + kTail}, {}, {noTracks}},
      {"one track", {.body = kHead + Track("0", "en", "English") + kTail}, {"English|en"}, {}},
      {"three tracks, a default one and extra attributes", {.body = kThreeTracks},
       {"German|de", "English|en", "Portuguese (Brazil)|pt-BR"}, {}},
      {"empty reply", {.body = ""}, {}, {noTracks}},
      // A failed request is said to be one, and its page never becomes language rows.
      {"not found page", {.status = 404, .body = "<html><body>Not Found</body></html>"}, {},
       {"The list of caption languages could not be fetched: the service answered \"404 Not Found\"."}},
      {"error page holding element ends", {.status = 500, .body = errorPage}, {},
       {"The list of caption languages could not be fetched: the service answered \"500 Internal Server Error\"."}},
      {"in an encoding not asked for", {.body = kThreeTracks, .extraHeaders = "Content-Encoding: gzip\r\n"}, {},
       {"The list of caption languages could not be fetched: the reply came in the \"gzip\" encoding, which was not "
        "asked for."}},
      {"closed early in the middle of the last track",
       {.body = kThreeTracks, .stallAfter = kThreeTracks.find("lang_code=\"pt-BR")}, {},
       {"The list of caption languages could not be fetched: the connection ended before the whole reply had come. "
        "Check your internet connection and try again."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeTrackList(c.reply);
    desktop.messages.clear();
    SearchFor("https://www.youtube.com/watch?v=abc");
    EXPECT_EQ(Rows(), c.rows);
    // XMLList is filled alongside the visible list, one entry per row, so a mismatch in count
    // means the two lists have drifted apart.
    EXPECT_EQ(window.XMLList().ListCount(), window.Listbox1().ListCount()) << "the working list keeps in step";
    EXPECT_EQ(desktop.messages, c.messages);
    EXPECT_EQ(app.vidCode, "abc");
  }
}

// A working-list entry is the track element with its leading <track id=" removed, so the cell
// starts with the id. TextArea1 holds the whole reply as MarkTrackList returns it.
TEST_F(Search, WorkingListHoldsEachTrackElementWithoutItsOpening) {
  ServeTrackList({.body = kHead + Track("0", "en", "English", "", true) + kTail});
  SearchFor("https://www.youtube.com/watch?v=abc");
  ASSERT_EQ(window.XMLList().ListCount(), 1);
  EXPECT_EQ(window.XMLList().Cell(0, 0), "0 lang_code=\"en\" lang_translated=\"English\" lang_default=\"true\"/>");
  EXPECT_EQ(window.TextArea1().Text(), captions::MarkTrackList(kHead + Track("0", "en", "English", "", true) + kTail))
      << "the buffer keeps the marked reply";
}

// The identifier is sent exactly as the address is cut. Tails such as &list=PL9&index=2 and ?t=42
// are kept, while leading and trailing whitespace and a #t=30 fragment are not. For abc&xv=def the
// request carries abc&x, which ends where the second v= begins.
TEST_F(Search, AsksForTheIdentifierExactlyAsCut) {
  const struct {
    const char* address;
    const char* target;
  } cases[] = {
      {"https://www.youtube.com/watch?v=abc", "/timedtext?type=list&v=abc"},
      {"https://www.youtube.com/watch?v=abc&list=PL9&index=2", "/timedtext?type=list&v=abc&list=PL9&index=2"},
      {"https://www.youtube.com/watch?v=abc&xv=def", "/timedtext?type=list&v=abc&x"},
      {"https://youtu.be/xyz?t=42", "/timedtext?type=list&v=xyz?t=42"},
      {"https://youtu.be/watch?v=abc", "/timedtext?type=list&v=abc"},
      {"  https://www.youtube.com/watch?v=abc#t=30\n", "/timedtext?type=list&v=abc"},
  };
  ServeTrackList({.body = kThreeTracks});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    SearchFor(c.address);
    ASSERT_FALSE(TrackListRequests().empty());
    EXPECT_EQ(TrackListRequests().back().target, c.target);
  }
}

// A first good search leaves three rows. Each unreadable address then shows only its own message
// and leaves the rows, the working list and vidCode from that search as they were. Only the first
// search reaches the server.
TEST_F(Search, AnAddressItCannotReadChangesNothing) {
  ServeTrackList({.body = kThreeTracks});
  SearchFor("https://www.youtube.com/watch?v=abc");
  ASSERT_EQ(Rows().size(), 3u);
  const struct {
    const char* address;
    std::string_view message;
  } cases[] = {
      {"", captions::kEmptyAddressMessage},
      {"https://vimeo.com/12345", captions::kNotAnAddressMessage},
      {"youtu.be", captions::kNotAnAddressMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    desktop.messages.clear();
    SearchFor(c.address);
    EXPECT_EQ(desktop.messages, std::vector<std::string>{std::string(c.message)});
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(window.XMLList().ListCount(), 3);
    EXPECT_EQ(app.vidCode, "abc");
  }
  EXPECT_EQ(TrackListRequests().size(), 1u) << "no request for an address it cannot read";
}

// Each search replaces the rows rather than adding to them: three rows become one, then none.
// vidCode follows each address, including the short youtu.be form.
TEST_F(Search, ANewSearchReplacesTheRowsAndTheVideo) {
  ServeTrackList({.body = kThreeTracks});
  SearchFor("https://www.youtube.com/watch?v=first");
  ServeTrackList({.body = kHead + Track("0", "ja", "Japanese") + kTail});
  SearchFor("https://www.youtube.com/watch?v=second");
  EXPECT_EQ(Rows(), std::vector<std::string>{"Japanese|ja"});
  EXPECT_EQ(window.XMLList().ListCount(), 1);
  EXPECT_EQ(app.vidCode, "second");

  ServeTrackList({.body = kHead + kTail});
  SearchFor("https://youtu.be/third");
  EXPECT_TRUE(Rows().empty()) << "a video without tracks empties the list";
  EXPECT_EQ(window.XMLList().ListCount(), 0);
  EXPECT_EQ(app.vidCode, "third");
}

// The server in the inner block exists only to obtain a port; once it is destroyed nothing listens
// there, so routing the track-list host to it makes the connect fail. The old rows are still
// cleared, and vidCode already holds the new identifier.
TEST_F(Search, ARefusedConnectionIsReportedAsOneAndListsNothing) {
  ServeTrackList({.body = kThreeTracks});
  SearchFor("https://www.youtube.com/watch?v=abc");
  int closedPort = 0;
  {
    test_support::HttpServer gone([](const test_support::HttpRequest&) { return HttpReply{}; });
    closedPort = gone.Port();
  }
  HTTPSocket::RouteHostForTesting(hosts::kTrackList, closedPort);
  desktop.messages.clear();
  SearchFor("https://www.youtube.com/watch?v=def");
  EXPECT_EQ(desktop.messages, std::vector<std::string>{"The list of caption languages could not be fetched: no connection "
                                                       "could be established (error code 111). Check your internet "
                                                       "connection and try again."});
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(app.vidCode, "def");
}

}  // namespace
