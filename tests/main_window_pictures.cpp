// The logo pictures: loaded once and kept; a missing file leaves the logo blank and is tried again.
// In a program of its own, so that no other test has filled the caches first.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

#include "app/gui/about_win.h"
#include "captions/gui/app.h"
#include "main_window/logo_pictures.h"
#include "main_window/window1.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"
#include "support/temp_folder.h"
#include "toolkit/gui/picture.h"

namespace {

class LogoPictures : public ::testing::Test {
 protected:
  LogoPictures() { SetPictureFolderForTesting(folder.Path().string()); }
  ~LogoPictures() override { SetPictureFolderForTesting(""); }

  void MakePicture(const std::string& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(folder.File(name))));
  }

  class App app;
  test_support::RecordingDesktop desktop;
  test_support::ScriptedPing ping;
  test_support::TempFolder folder;
};

TEST_F(LogoPictures, AMissingPictureLeavesTheLogoBlankUntilTheFileIsThere) {
  struct Case {
    const char* file;
    std::function<std::shared_ptr<const Picture>()> accessor;
    std::function<Canvas&()> logo;  // builds the window that shows the picture
  };
  const Case cases[] = {
      {"Quorvex1001.png", Quorvex100, []() -> Canvas& { return ::Window1().Canvas1(); }},
      {"Quorvex250.png", Quorvex250, []() -> Canvas& { return aboutWin().Canvas1(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.logo().Backdrop(), nullptr);
    EXPECT_EQ(c.accessor(), nullptr);

    MakePicture(c.file, 30, 20);
    const auto loaded = c.accessor();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 30);

    // Kept: neither a changed nor a removed file is read again.
    MakePicture(c.file, 40, 40);
    EXPECT_EQ(c.accessor(), loaded);
    std::filesystem::remove(folder.File(c.file));
    EXPECT_EQ(c.accessor(), loaded);
  }
  // Both windows were built and work without their pictures.
  EXPECT_EQ(::Window1().PushButton1().Caption(), "Download");
  EXPECT_TRUE(desktop.messages.empty());
}

}  // namespace
