/*
 * Checks that the text file type is absent until _Initialize runs, is built and registered once
 * even when _Initialize is called twice, and carries the listed name, extensions, Mac type and
 * UTI.
 */
#include <gtest/gtest.h>

#include "app/file_types.h"

TEST(FileTypes1Test, TheTextTypeIsBuiltOnceRegisteredOnceAndNamedTextPlain) {
  EXPECT_EQ(FileTypes1::Text(), nullptr);
  EXPECT_TRUE(FileTypes1::pAllFileTypes().empty());
  // The second call must not register a second type, which the one-element list below checks.
  FileTypes1::_Initialize();
  FileTypes1::_Initialize();
  FileType* text = FileTypes1::Text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(FileTypes1::pAllFileTypes(), std::vector<FileType*>{text});
  EXPECT_EQ(static_cast<std::string>(*text), "text/plain");
  EXPECT_EQ(static_cast<std::string>(*text), "text/plain");
  EXPECT_EQ(text->MimeType, "");
  EXPECT_EQ(text->Extensions, ".text;.txt;.vtt;.srt");
  EXPECT_EQ(text->MacType, "TEXT");
  EXPECT_EQ(text->UTI, "public.text");
  EXPECT_EQ(FileType::ExtensionsOfRegistered("text/plain"), (std::vector<std::string>{"text", "txt", "vtt", "srt"}));
}
