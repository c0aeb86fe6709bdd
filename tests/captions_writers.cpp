// The three writers through the real main window: the bytes of each file, the save dialog, the
// opening of the saved file, and what the user is told when a file cannot be saved.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/gui/caption_session.h"
#include "support/worked_examples.h"
#include "toolkit/text.h"

namespace {

using test_support::CaptionSession;
using test_support::ReadBytes;
using test_support::TimedTextReply;

using Writer = void (*)(CaptionWindow&, std::int64_t);

// Tests the text, SubRip and WebVTT writers by calling each one on a list row through the main
// window. A recording desktop answers the save dialogs and records launches and messages.
// WriterCase pairs a writer with its file extension and the filter its save dialog must show.
// kWriters holds all three in that order, so loops can index parallel arrays of expected values.
// Save adds an English row, serves its captions, queues the dialog answer and then runs the
// writer; the answer has to be queued first because the dialog is asked for during the call.
struct WriterCase {
  const char* name;
  Writer write;
  const char* extension;
  const char* filter;
};
// Only the text writer asks for a filter; SubRip and WebVTT pass an empty one, and the dialog test
// checks exactly that.
const WriterCase kText = {"text", [](CaptionWindow& w, std::int64_t row) { w.getTranscriptions(row); }, ".txt",
                          "text/plain"};
const WriterCase kSubRip = {"SubRip", [](CaptionWindow& w, std::int64_t row) { w.DoSRT(row); }, ".srt", ""};
const WriterCase kWebVTT = {"WebVTT", [](CaptionWindow& w, std::int64_t row) { w.DoVTT(row); }, ".vtt", ""};
const WriterCase kWriters[] = {kText, kSubRip, kWebVTT};

class Writers : public CaptionSession {
 protected:
  // Tests change the line end used in written files, so it is reset here to keep later tests on
  // the platform's own.
  ~Writers() override { ResetPlatformLineEndForTesting(); }

  // Runs a writer on a row whose track is `reply`, saving to `name` in the test folder.
  // `answering` is the desktop in use when a test has put its own in place.
  std::string Save(Writer write, const std::string& reply, const std::string& name,
                   test_support::RecordingDesktop* answering = nullptr) {
    // Every call adds a fresh row, so repeated saves within one test never reuse a row.
    const std::int64_t row = AddLanguage("English", "en");
    ServeCaptions("en", {.body = reply});
    const std::string path = folder.File(name);
    (answering ? *answering : desktop).AnswerSaveWith(path);
    write(window, row);
    return path;
  }
};

// Paragraph form gives the same bytes with or without timecode, so the timecode box only matters
// line by line. The line-by-line forms end their lines with the CRLF set above.
TEST_F(Writers, TextTranscriptInEachForm) {
  SetPlatformLineEndForTesting("\r\n");
  const struct {
    bool lineByLine, timecode;
    std::string bytes;
  } cases[] = {
      {false, false, test_support::TwoCaptionParagraph()},
      {false, true, test_support::TwoCaptionParagraph()},
      {true, false, test_support::TwoCaptionLines("\r\n")},
      {true, true, test_support::TwoCaptionTimedLines("\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("line by line ") + (c.lineByLine ? "on" : "off") + ", timecode " +
                 (c.timecode ? "on" : "off"));
    window.lineBox().Value(c.lineByLine);
    window.timecodeBox().Value(c.timecode);
    const std::string path = Save(kText.write, test_support::TwoCaptionReply(), "English.txt");
    EXPECT_EQ(ReadBytes(path), c.bytes);
  }
}

TEST_F(Writers, SubtitleFilesByteForByteWithEitherLineEnd) {
  // Both line ends run in one test. Each pass adds fresh rows and rewrites the same two files,
  // which are read back before the next pass.
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    SetPlatformLineEndForTesting(lineEnd);
    const std::string srt = Save(kSubRip.write, test_support::TwoCaptionReply(), "English.srt");
    const std::string vtt = Save(kWebVTT.write, test_support::TwoCaptionReply(), "English.vtt");
    EXPECT_EQ(ReadBytes(srt), test_support::TwoCaptionSubRip(lineEnd));
    EXPECT_EQ(ReadBytes(vtt), test_support::TwoCaptionWebVTT(lineEnd));
  }
}

// Both a wholly empty reply and a transcript with no captions still create the file and open it.
// The text and SubRip files are empty. The WebVTT file holds only its header, whose first line
// ends in a bare newline even with CRLF set.
TEST_F(Writers, ATrackWithoutCaptionsStillGivesAFile) {
  SetPlatformLineEndForTesting("\r\n");
  window.openBox().Value(true);
  const std::string expected[] = {"", "", "WEBVTT\n\r\n"};
  for (const std::string& reply : {std::string(), TimedTextReply({})}) {
    for (size_t i = 0; i < std::size(kWriters); ++i) {
      SCOPED_TRACE(std::string(kWriters[i].name) + (reply.empty() ? ", empty reply" : ", empty transcript"));
      desktop.launched.clear();
      const std::string path = Save(kWriters[i].write, reply, std::string("empty") + kWriters[i].extension);
      ASSERT_TRUE(std::filesystem::exists(path));
      EXPECT_EQ(ReadBytes(path), expected[i]);
      EXPECT_EQ(desktop.launched, std::vector<std::string>{path});
      EXPECT_TRUE(desktop.messages.empty());
    }
  }
}

// The default name comes from the row's language name. For English" lang_default="true everything
// from the quote on is dropped, giving English. The slashes of ../../English become underscores,
// giving .._.._English. The list row itself keeps the name as received.
TEST_F(Writers, TheDialogOffersTheLanguageNameAndTheFormsFilter) {
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    desktop.saveDialogs.clear();
    ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
    const std::int64_t plain = AddLanguage("English", "en");
    const std::int64_t marked = AddLanguage("English\" lang_default=\"true", "en");
    const std::int64_t climbing = AddLanguage("../../English", "en");
    writer.write(window, plain);
    writer.write(window, marked);
    writer.write(window, climbing);
    ASSERT_EQ(desktop.saveDialogs.size(), 3u);
    for (const auto& dialog : desktop.saveDialogs) EXPECT_EQ(dialog.filter, writer.filter);
    EXPECT_EQ(desktop.saveDialogs[0].defaultName, std::string("English") + writer.extension);
    EXPECT_EQ(desktop.saveDialogs[1].defaultName, std::string("English") + writer.extension);
    EXPECT_EQ(desktop.saveDialogs[2].defaultName, std::string(".._.._English") + writer.extension);
    EXPECT_EQ(window.Listbox1().Cell(climbing, 0), "../../English") << "the list keeps the service's name";
  }
}

// Records what the launched file held at the moment it was opened.
class ContentAtLaunch : public test_support::RecordingDesktop {
 public:
  // Records the launch through the base class first, then reads the file as it is at that moment.
  // A test can then compare what was opened with the final bytes.
  void Launch(const FolderItem& file) override {
    RecordingDesktop::Launch(file);
    contents.push_back(ReadBytes(file.NativePath()));
  }
  std::vector<std::string> contents;
};

// One ContentAtLaunch desktop serves both saves. With the open box unchecked nothing is launched.
// With it checked, the single recorded content must equal the finished file, so the file was
// complete before it was opened.
TEST_F(Writers, OpensTheWholeFileOnlyWhenAsked) {
  SetPlatformLineEndForTesting("\r\n");
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    ContentAtLaunch launches;
    window.openBox().Value(false);
    Save(writer.write, test_support::TwoCaptionReply(), std::string("closed") + writer.extension, &launches);
    EXPECT_TRUE(launches.launched.empty());

    window.openBox().Value(true);
    const std::string path =
        Save(writer.write, test_support::TwoCaptionReply(), std::string("open") + writer.extension, &launches);
    EXPECT_EQ(launches.launched, std::vector<std::string>{path});
    ASSERT_EQ(launches.contents.size(), 1u);
    EXPECT_EQ(launches.contents[0], ReadBytes(path)) << "opened only after it was closed";
    EXPECT_FALSE(launches.contents[0].empty());
  }
}

// The first queued answer cancels the English dialog and the second saves German. The walk must
// still reach the German row, create no English file and show no message.
TEST_F(Writers, ACancelledDialogSkipsOnlyThatRow) {
  window.openBox().Value(true);
  ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
  ServeCaptions("de", {.body = test_support::TwoCaptionReply()});
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    desktop.saveDialogs.clear();
    desktop.launched.clear();
    const std::int64_t first = AddLanguage("English", "en");
    const std::int64_t second = AddLanguage("German", "de");
    const std::string path = folder.File(std::string("German") + writer.extension);
    desktop.AnswerSaveWithCancel();
    desktop.AnswerSaveWith(path);
    writer.write(window, first);
    writer.write(window, second);
    EXPECT_EQ(desktop.saveDialogs.size(), 2u) << "the next row still asks";
    EXPECT_EQ(desktop.launched, std::vector<std::string>{path});
    EXPECT_FALSE(std::filesystem::exists(folder.File(std::string("English") + writer.extension)));
    EXPECT_TRUE(desktop.messages.empty());
  }
}

// RefuseVideoHost makes caption fetches fail to connect. The one message must start with the
// error-code prefix, and no save dialog opens because the fetch comes before the dialog.
TEST_F(Writers, AConnectionFailureShowsItsMessageAndNoDialog) {
  RefuseVideoHost();
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    desktop.messages.clear();
    desktop.saveDialogs.clear();
    writer.write(window, AddLanguage("English", "en"));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].rfind("Error code: 111 - ", 0), 0u);
    EXPECT_TRUE(desktop.saveDialogs.empty());
  }
}

// Three rows are written against three queued answers: a path in a folder that does not exist, a
// FIFO made by mkfifo, and a plain path. The first two are reported by name with their reason. The
// third is saved and opened, and the FIFO must still be a FIFO afterwards.
TEST_F(Writers, AFileThatCannotBeCreatedIsReportedAndTheNextRowGoesOn) {
  window.openBox().Value(true);
  ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
  const std::string fifo = folder.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    desktop.messages.clear();
    desktop.launched.clear();
    const std::string missing = folder.File(std::string("gone/English") + writer.extension);
    const std::string fine = folder.File(std::string("English") + writer.extension);
    desktop.AnswerSaveWith(missing);
    desktop.AnswerSaveWith(fifo);
    desktop.AnswerSaveWith(fine);
    for (int row = 0; row < 3; ++row) writer.write(window, AddLanguage("English", "en"));
    EXPECT_EQ(desktop.messages, (std::vector<std::string>{
                                    "The file \"" + missing + "\" could not be saved: no such file or directory.",
                                    "The file \"" + fifo + "\" could not be saved: not a regular file.",
                                }));
    EXPECT_EQ(desktop.launched, std::vector<std::string>{fine});
    EXPECT_FALSE(ReadBytes(fine).empty());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }
}

// 500 captions of about forty bytes each make a file of roughly 20000 bytes, far past the
// 1024-byte limit ScopedFileSizeLimit sets for the write alone. The message must say file too
// large, the old content must stay unchanged, and nothing is opened.
TEST_F(Writers, AWriteThatFailsPartWayKeepsTheOldFileAndOpensNothing) {
  window.openBox().Value(true);
  window.lineBox().Value(true);
  std::vector<test_support::Caption> many;
  for (int i = 0; i < 500; ++i) many.push_back({std::to_string(i), "1", "a caption long enough to fill the disk"});
  ServeCaptions("en", {.body = TimedTextReply(many)});
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    desktop.messages.clear();
    const std::string path = folder.File(std::string("English") + writer.extension);
    std::ofstream(path) << "the user's old file";
    desktop.AnswerSaveWith(path);
    const std::int64_t row = AddLanguage("English", "en");
    {
      test_support::ScopedFileSizeLimit full(1024);
      writer.write(window, row);
    }
    EXPECT_EQ(desktop.messages,
              std::vector<std::string>{"The file \"" + path + "\" could not be saved: file too large."});
    EXPECT_EQ(ReadBytes(path), "the user's old file");
    EXPECT_TRUE(desktop.launched.empty());
  }
}

// The base name is 256 x characters plus the extension. entries counts the folder's entries before
// and after, so a failed save may leave no temporary or partial file behind.
TEST_F(Writers, ANameTooLongForTheSystemIsSaidSoAndNothingIsLeft) {
  window.openBox().Value(true);
  ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
  const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(folder.Path()), {}); };
  const auto before = entries();
  for (const WriterCase& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    desktop.messages.clear();
    const std::string path = folder.File(std::string(256, 'x') + writer.extension);
    desktop.AnswerSaveWith(path);
    writer.write(window, AddLanguage("English", "en"));
    EXPECT_EQ(desktop.messages,
              std::vector<std::string>{"The file \"" + path +
                                       "\" could not be saved: its name is too long. Choose a shorter name."});
    EXPECT_TRUE(desktop.launched.empty());
  }
  EXPECT_EQ(entries(), before);
}

// The text writer must clear TextArea1 whatever happens: saved, cancelled, not created or refused.
// Each case starts from leftover text. The cases run in order on one fixture, and the refused host
// is set last so it cannot disturb the earlier cases.
TEST_F(Writers, TheTextWriterLeavesTheBufferEmptyOnEveryPath) {
  const struct {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"saved", [&] { desktop.AnswerSaveWith(folder.File("saved.txt")); }},
      {"cancelled", [&] { desktop.AnswerSaveWithCancel(); }},
      {"not created", [&] { desktop.AnswerSaveWith(folder.File("gone/x.txt")); }},
      {"connection refused", [&] { RefuseVideoHost(); }},
  };
  ServeCaptions("en", {.body = test_support::TwoCaptionReply()});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    window.TextArea1().Text("left over");
    window.getTranscriptions(AddLanguage("English", "en"));
    EXPECT_EQ(window.TextArea1().Text(), "");
  }
}

}  // namespace
