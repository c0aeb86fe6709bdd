// Start-up, the menu bar and its commands, and the about window they show.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "app/file_types.h"
#include "app/gui/about_win.h"
#include "app/gui/main_menu_bar.h"
#include "app/gui/quorvex_app.h"
#include "app/gui/startup.h"
#include "main_window/logo_pictures.h"
#include "main_window/window1.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"

namespace {

// Each test gets a fresh recording desktop, a scripted ping and the main window, while start-up
// runs only once for the whole suite.
class AppMenus : public ::testing::Test {
 protected:
  // The real start-up, once per program: it makes the one application object.
  static void SetUpTestSuite() {
    // Start-up runs only while no application object exists. The scripted ping lives just through
    // _Startup, so the probe that start-up may run meets it.
    if (!Application::Instance()) {
      test_support::ScriptedPing ping;
      _Startup();
    }
  }

  void TearDown() override {
    // Closing any about window left over lets the about tests each start without one. The event
    // pass lets that close take effect before the next test.
    if (Window* about = Window::GetImplicitWindow(aboutWin::kClassName)) about->Close();
    QCoreApplication::processEvents();
  }

  // Finds the open about window, or null if there is none; unlike aboutWin() it never makes one.
  static class aboutWin* OpenAbout() {
    return static_cast<class aboutWin*>(Window::GetImplicitWindow(aboutWin::kClassName));
  }

  test_support::RecordingDesktop desktop;
  test_support::ScriptedPing ping;
  // Members are built in declaration order, so the recording desktop and the scripted ping already
  // exist when ::Window1() is called.
  class Window1& window = ::Window1();
};

TEST_F(AppMenus, StartUpMakesOneApplicationWithItsVersionDataMenuBarAndHandlers) {
  auto& app = dynamic_cast<QuorvexApp&>(App());
  EXPECT_EQ(&app, Application::Instance());
  EXPECT_EQ(app.vidCode, "");
  EXPECT_EQ(app.searchCount, "0");
  // The expected short version "2.70" is built from major 2, minor 7 and bug 0, and Qt's
  // application version must carry the same text.
  EXPECT_EQ(std::vector<std::string>({std::to_string(app.MajorVersion()), std::to_string(app.MinorVersion()),
                                      std::to_string(app.BugVersion()), std::to_string(app.NonReleaseVersion()),
                                      std::to_string(app.StageCode()), app.LongVersion(), app.ShortVersion(),
                                      app.PackageInfo()}),
            std::vector<std::string>({"2", "7", "0", "1", "3", "", "2.70", "0"}));
  EXPECT_EQ(QCoreApplication::applicationVersion().toStdString(), "2.70");
  ASSERT_NE(FileTypes1::Text(), nullptr);
  EXPECT_EQ(FileTypes1::Text()->Name, "text/plain");
  // The save dialog's type must be the very object registered in FileTypes1, not just an equal
  // one.
  EXPECT_EQ(CaptionWindow::textFileType, FileTypes1::Text()) << "offered by the plain-text save dialog";

  EXPECT_EQ(app.MenuBar(), &MainMenuBar());
  EXPECT_EQ(window.MenuBar(), &MainMenuBar());
  // Two calls give the same menu bar, which the application and the window share.
  EXPECT_EQ(&MainMenuBar(), &MainMenuBar());
  for (const char* item : {"FileAboutQuorvex", "FileHelp", "FileExit"}) EXPECT_TRUE(app.HasMenuHandler(item)) << item;
  EXPECT_TRUE(window.HasMenuHandler("FileAboutQuorvex"));
  EXPECT_TRUE(window.HasMenuHandler("FileHelp"));
  // Exit is handled by the application alone, while Help and About have handlers on both objects.
  EXPECT_FALSE(window.HasMenuHandler("FileExit"));
  EXPECT_TRUE(window.Visible());
}

TEST_F(AppMenus, TheMenuBarHoldsTheFileAndEditMenusInOrder) {
  struct Item {
    std::string name, text, commandKey;
  };
  // Every item must auto-enable, be visible and have no submenu, so both menus are one level deep.
  auto itemsOf = [](const MenuItem& menu) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < menu.Count(); ++i) {
      const MenuItem& item = menu.Item(i);
      EXPECT_TRUE(item.AutoEnable && item.Visible) << item.Name;
      EXPECT_EQ(item.Count(), 0u) << item.Name;
      items.push_back({item.Name, item.Text, item.CommandKey});
    }
    return items;
  };
  // Joining the items into one string makes a mismatch show the whole listing at once.
  auto flat = [](const std::vector<Item>& items) {
    std::string text;
    for (const Item& item : items) text += item.name + " \"" + item.text + "\" \"" + item.commandKey + "\"\n";
    return text;
  };
  const MenuBar& bar = MainMenuBar();
  ASSERT_EQ(bar.Count(), 2u);
  EXPECT_EQ(bar.Item(0).Name + " " + bar.Item(0).Text, "FileMenu &File");
  EXPECT_EQ(bar.Item(1).Name + " " + bar.Item(1).Text, "EditMenu &Edit");
  EXPECT_EQ(flat(itemsOf(bar.Item(0))),
            "FileAboutQuorvex \"About Quorvex\" \"\"\nFileHelp \"Help\" \"\"\nFileExit \"Exit\" \"\"\n");
  EXPECT_EQ(flat(itemsOf(bar.Item(1))),
            "EditUndo \"&Undo\" \"Ctrl+Z\"\nEditSeparator1 \"-\" \"\"\nEditCut \"Cu&t\" \"Ctrl+X\"\n"
            "EditCopy \"&Copy\" \"Ctrl+C\"\nEditPaste \"&Paste\" \"Ctrl+V\"\nEditClear \"&Delete\" \"\"\n"
            "EditSeparator2 \"-\" \"\"\nEditSelectAll \"Select &All\" \"Ctrl+A\"\n");

  // The window's accessors find the same items; the window shows both menus.
  EXPECT_EQ(window.FileExit(), bar.Item(0).Child("FileExit"));
  EXPECT_EQ(window.EditSeparator2(), bar.Item(1).Child("EditSeparator2"));
  // This checks the Qt menu bar the window actually shows, not only the menu model. Separators
  // have empty text, so each one shows up as a double blank in the expected string.
  auto* native = window.widget()->findChild<QMenuBar*>();
  ASSERT_NE(native, nullptr);
  std::vector<std::string> shown;
  for (QAction* menu : native->actions()) {
    shown.push_back(menu->text().toStdString() + ":");
    for (QAction* action : menu->menu()->actions()) shown.back() += " " + action->text().toStdString();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"&File: About Quorvex Help Exit",
                                             "&Edit: &Undo  Cu&t &Copy &Paste &Delete  Select &All"}));
}

TEST_F(AppMenus, HelpOpensTheHelpPageOnceWhicheverObjectHandlesIt) {
  window.DoMenuCommand("FileHelp");
  // Although the window and the application both handle Help, one dispatched command opens the
  // page exactly once.
  EXPECT_EQ(desktop.shownURLs, std::vector<std::string>{"http://quorvex.example.org/quorvex.html#help"});
  EXPECT_FALSE(dynamic_cast<QuorvexApp&>(App())._FileHelp_Action());
  EXPECT_FALSE(window._FileHelp_Action());
  // Called directly, each handler opens the same page again and returns false, bringing the count
  // to three.
  EXPECT_EQ(desktop.shownURLs.size(), 3u);
  EXPECT_EQ(desktop.shownURLs[1], desktop.shownURLs[0]);
  EXPECT_EQ(desktop.shownURLs[2], desktop.shownURLs[0]);
}

TEST_F(AppMenus, AboutShowsOneWindowUntilItIsClosedThenAFreshOne) {
  window.DoMenuCommand("FileAboutQuorvex");
  class aboutWin* first = OpenAbout();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Visible());
  // A second About request from the application reuses the open window instead of making another.
  EXPECT_FALSE(dynamic_cast<QuorvexApp&>(App())._FileAboutQuorvex_Action());
  EXPECT_EQ(OpenAbout(), first);
  std::size_t abouts = 0;
  for (Window* open : Window::OpenWindows()) abouts += open->ClassName() == aboutWin::kClassName;
  EXPECT_EQ(abouts, 1u);

  // Resized, then closed with its Close button: the next one is made anew at the design size.
  first->Width(300);
  first->Height(200);
  // Clicking the native button goes through the real Close action, and the event pass lets the
  // window close.
  static_cast<QAbstractButton*>(first->BevelButton1().widget())->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(OpenAbout(), nullptr);

  window.DoMenuCommand("FileAboutQuorvex");
  class aboutWin* second = OpenAbout();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Visible());
  // The design size of 489 by 717, not the earlier 300 by 200, shows the window was made anew.
  EXPECT_EQ(second->Width(), 489);
  EXPECT_EQ(second->Height(), 717);
  // Opening and closing the about window shows no message boxes.
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(AppMenus, AboutWindowShowsItsFixedTextsAndKeepsItsControlsInPlaceWhenResized) {
  class aboutWin& about = aboutWin();
  EXPECT_EQ(about.Title(), "About Quorvex");
  EXPECT_TRUE(about.Resizeable());
  EXPECT_EQ(about.Label1().Text(),
            "Quorvex is a tool to make it easy to retrieve transcripts from captioned YouTube videos. When you insert "
            "a YouTube video URL and hit the Search button, it will provide you with a list of transcripts in "
            "different languages that are available for that video to download. They can be saved as paragraph text "
            "or line-by-line with or without timecode, or they can be saved as SRT or VTT caption files. \r\n\r\n"
            "It can also do a word search of any captioned video. It will provide a list of search results that "
            "link directly to the point in the YouTube video where the search term is mentioned. \r\n\r\n"
            "Hope this makes your life a little better!");
  EXPECT_TRUE(about.Label1().Multiline());
  struct Look {
    Label& label;
    std::string text;
    double size;
    bool italic;
    std::uint32_t colour;
    int align;
  };
  // Each label is checked against its row for text, size, slant, colour and alignment, and none
  // may be selectable.
  for (const Look& look : std::vector<Look>{{about.Label2(), "Quorvex", 24, false, 0x697AE9, 1},
                                            {about.Label3(), "for YouTube", 18, true, 0x943533, 1},
                                            {about.Label4(), "version 2.7\r\n", 0, false, 0x000000, 1}}) {
    SCOPED_TRACE(look.text);
    EXPECT_EQ(look.label.Text(), look.text);
    EXPECT_EQ(look.label.TextSize(), look.size);
    EXPECT_EQ(look.label.Italic(), look.italic);
    EXPECT_EQ(look.label.TextColor(), look.colour);
    EXPECT_EQ(look.label.TextAlign(), look.align);
    EXPECT_FALSE(look.label.Selectable());
  }
  EXPECT_EQ(about.BevelButton1().Caption(), "Close");
  EXPECT_EQ(about.Canvas1().Backdrop(), Quorvex250());

  // The geometry of every control is the same before and after shrinking the window to 200 by 150,
  // so resizing moves none of them, while the window's own width does follow.
  std::vector<QRect> before;
  for (const auto& control : about.Controls()) before.push_back(control->widget()->geometry());
  about.Width(200);
  about.Height(150);
  QCoreApplication::processEvents();
  std::vector<QRect> after;
  for (const auto& control : about.Controls()) after.push_back(control->widget()->geometry());
  EXPECT_EQ(after, before);
  EXPECT_EQ(about.Width(), 200);
}

}  // namespace
