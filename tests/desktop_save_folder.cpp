// Where the save dialog opens: the user's documents folder first, then wherever the last file
// was saved in this run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "toolkit/gui/qt_desktop_services.h"
#include "toolkit/gui/save_start_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks where the save dialog starts. SaveStartFolder holds a documents folder and a fallback. It
// returns the folder of the last chosen file while that folder exists, then documents, then the
// fallback, and PathFor joins a file name to that folder. Chosen takes a full file path, and the
// path's folder becomes the next start. The second test runs the real QFileDialog through
// QtDesktopServices, answered by AnsweredDialogs, to show the second dialog opening where the
// first one saved.
TEST(SaveStartFolder, OpensInDocumentsThenWhereTheLastFileWasSavedPassingOverFoldersThatAreGone) {
  test_support::TempFolder temp;
  const std::string documents = temp.File("Documents"), home = temp.File("home"), music = temp.File("Music");
  for (const std::string& folder : {documents, home, music}) fs::create_directory(folder);
  SaveStartFolder start(documents, home);

  EXPECT_EQ(start.Folder(), documents);
  EXPECT_EQ(start.PathFor("English.srt"), documents + "/English.srt");
  start.Chosen(music + "/English.srt");
  EXPECT_EQ(start.PathFor("Deutsch.srt"), music + "/Deutsch.srt");

  fs::remove(music);
  EXPECT_EQ(start.Folder(), documents);
  fs::remove(documents);
  EXPECT_EQ(start.Folder(), home);
  EXPECT_EQ(SaveStartFolder(temp.File("none"), home).Folder(), home);
}

// The real dialog, answered as a user would: each answer sees the dialog and may pick a file.
class AnsweredDialogs {
 public:
  // The answers are used in order, one per visible modal file dialog. A 20 ms timer polls for the
  // dialog because the dialog runs its own modal loop, and the test can only act once it is shown.
  explicit AnsweredDialogs(std::vector<std::function<void(QFileDialog&)>> answers) : answers_(std::move(answers)) {
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible() || answers_.empty()) return;
      // The answer is copied out before it is erased, so the function stays alive while it runs.
      auto answer = answers_.front();
      answers_.erase(answers_.begin());
      answer(*dialog);
    });
    poll_.start();
  }

 private:
  std::vector<std::function<void(QFileDialog&)>> answers_;
  QTimer poll_;
};

TEST(SaveStartFolder, TheSecondSaveDialogStartsWhereTheFirstEnded) {
  test_support::TempFolder home;
  const std::string documents = home.File("Documents"), chosen = home.File("captions");
  fs::create_directory(documents);
  fs::create_directory(chosen);
  // The user's folders as the dialog finds them: no folder settings, so the documents folder under home.
  const QByteArray previousHome = qgetenv("HOME"), previousConfig = qgetenv("XDG_CONFIG_HOME");
  // Pointing HOME and XDG_CONFIG_HOME into the temp folder makes the dialog start in
  // home/Documents. Both values are restored right after the two dialogs, before any assertion can
  // end the test.
  qputenv("HOME", QByteArray::fromStdString(home.Path().string()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.File("config")));

  std::vector<std::string> openedIn;
  AnsweredDialogs user({[&](QFileDialog& dialog) {
                          openedIn.push_back(dialog.directory().absolutePath().toStdString());
                          dialog.selectFile(QString::fromStdString(chosen + "/English.srt"));
                          QMetaObject::invokeMethod(&dialog, "accept");  // the Save button
                        },
                        [&](QFileDialog& dialog) {
                          openedIn.push_back(dialog.directory().absolutePath().toStdString());
                          dialog.reject();
                        }});
  QtDesktopServices desktop;
  // Each call blocks in the dialog's own loop while the timer answers it. The rejected second
  // dialog yields no value.
  const auto first = desktop.GetSaveFolderItem("", "English.srt");
  const auto second = desktop.GetSaveFolderItem("", "Deutsch.srt");
  qputenv("HOME", previousHome);
  qputenv("XDG_CONFIG_HOME", previousConfig);

  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdString(first->NativePath())).toStdString(),
            chosen + "/English.srt");
  EXPECT_FALSE(second.has_value());
  // The first dialog must have opened in Documents and the second in the folder the first save
  // used.
  EXPECT_EQ(openedIn, (std::vector<std::string>{documents, chosen}));
}

}  // namespace
