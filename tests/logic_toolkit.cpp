#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "support/temp_folder.h"
#include "toolkit/file_type.h"
#include "toolkit/folder_item.h"
#include "toolkit/regex.h"
#include "toolkit/text.h"

using test_support::ReadBytes;
using test_support::TempFolder;

TEST(RegExTest, MatchesAnywhereWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"video", "the VIDEO ends here", true},
      {"a.c", "abc", true},
      {"a.c", "ac", false},
      {"^stop", "don't stop", false},
      {"", "anything", true},
      {"\xC3\x89t\xC3\xA9", "un \xC3\xA9T\xC3\x89", true},  // letters outside ASCII fold too
      {"video", "\xFF\xFE broken bytes, then video", true},  // invalid UTF-8 in the text is no error
  };
  for (const Case& c : cases) {
    RegEx regex;
    regex.SearchPattern = c.pattern;
    EXPECT_EQ(regex.Search(c.text).has_value(), c.matches) << c.pattern << " in " << c.text;
  }
}

TEST(RegExTest, RejectedPatternCarriesTheEnginesReason) {
  RegEx regex;
  regex.SearchPattern = "(unclosed";
  try {
    regex.Search("text");
    FAIL() << "the pattern was accepted";
  } catch (const RegExException& rejected) {
    EXPECT_EQ(rejected.Pattern(), "(unclosed");
    EXPECT_FALSE(rejected.DuringSearch());
    EXPECT_NE(rejected.Reason().find("missing closing parenthesis"), std::string::npos) << rejected.Reason();
  }
}

TEST(RegExTest, ASearchTheEngineGivesUpOnIsReportedNotTakenForNoMatch) {
  RegEx regex;
  regex.SearchPattern = "^(\\w+\\s?)*$";
  try {
    regex.Search(std::string(40, 'a') + "!");
    FAIL() << "the engine gave an answer";
  } catch (const RegExException& gaveUp) {
    EXPECT_TRUE(gaveUp.DuringSearch());
    EXPECT_FALSE(gaveUp.Reason().empty());
  }
}

TEST(TextOutputStreamTest, WritesBytesAndPlatformLineEndsAndReplacesAnExistingFile) {
  TempFolder folder;
  const std::string path = folder.File("out.txt");
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    std::ofstream(path) << "old content that is longer";
    SetPlatformLineEndForTesting(lineEnd);
    auto stream = FolderItem(path).CreateTextFile();
    ASSERT_TRUE(stream);
    stream->Write("a\xFF\n");
    stream->WriteLine("");
    stream->WriteLine("b");
    EXPECT_EQ(ReadBytes(path), "old content that is longer") << "nothing replaced before Close";
    ASSERT_TRUE(stream->Close());
    EXPECT_EQ(ReadBytes(path), "a\xFF\n" + lineEnd + "b" + lineEnd);
    ResetPlatformLineEndForTesting();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file left";
}

TEST(TextOutputStreamTest, AnyNameTheSystemAcceptsSaves) {
  const std::string names[] = {
      std::string(251, 'x') + ".srt",  // at the length limit of one name
      "Espa\xC3\xB1ol.vtt",            // a language name outside ASCII
  };
  for (const std::string& name : names) {
    TempFolder folder;
    const std::string path = folder.File(name);
    auto stream = FolderItem(path).CreateTextFile();
    ASSERT_TRUE(stream) << name;
    stream->Write("cue");
    ASSERT_TRUE(stream->Close()) << name;
    EXPECT_EQ(ReadBytes(path), "cue") << name;
    EXPECT_EQ(FolderItem(path).Name(), name);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << name;
  }
}

TEST(TextOutputStreamTest, AFileThatCannotBeCreatedGivesNoStream) {
  TempFolder folder;
  EXPECT_FALSE(FolderItem(folder.File("missing/folder/out.srt")).CreateTextFile());
  EXPECT_FALSE(FolderItem(folder.Path().string()).CreateTextFile()) << "a folder is not a file";
}

TEST(TextOutputStreamTest, AWriteThatFailsPartWayIsReportedAtCloseAndLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.File("out.vtt");
  std::ofstream(path) << "the user's old file";
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto stream = FolderItem(path).CreateTextFile();
  ASSERT_TRUE(stream);
  rlimit small = saved;
  small.rlim_cur = 1024;  // the disk is "full" after one kilobyte
  setrlimit(RLIMIT_FSIZE, &small);
  stream->Write(std::string(64 * 1024, 'x'));
  const bool closed = stream->Close();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(closed);
  EXPECT_EQ(ReadBytes(path), "the user's old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no partial file left";
}

TEST(FileTypeTest, ConvertingToTextRegistersOnceAndGivesTheName) {
  FileType type;
  type.Name = "text/x-test";
  type.Extensions = ".text;.txt;.vtt;.srt";
  EXPECT_TRUE(FileType::ExtensionsOfRegistered("text/x-test").empty());
  EXPECT_EQ(static_cast<std::string>(type), "text/x-test");
  EXPECT_EQ(static_cast<std::string>(type), "text/x-test");
  EXPECT_EQ(type.RegistrationCount(), 1);
  EXPECT_EQ(FileType::ExtensionsOfRegistered("text/x-test"), (std::vector<std::string>{"text", "txt", "vtt", "srt"}));
}
