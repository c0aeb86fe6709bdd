// The main window driven from the keyboard: Tab and Shift+Tab walk the controls the user can see,
// Return in a field presses that field's button, and the Edit menu follows the focused field
// however the menu is reached.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "main_window/window1.h"
#include "support/gui/app_with_menu_bar.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"

namespace {

class MainWindowKeyboard : public ::testing::Test {
 protected:
  // The control that holds the keyboard focus, by name; "" for none of the window's controls.
  std::string Focused() const {
    const QWidget* focus = window.widget()->focusWidget();
    for (const auto& control : window.Controls()) {
      if (control->widget() == focus) return control->Name();
    }
    return "";
  }

  // A key pressed and released where the keyboard focus is, as the user's keyboard sends it.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = window.widget()->focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }

  test_support::AppWithMenuBar app;
  test_support::RecordingDesktop desktop;
  test_support::ScriptedPing ping;
  class Window1& window = ::Window1();
};

TEST_F(MainWindowKeyboard, TabWalksTheVisibleControlsInOrderAndNeverRestsOutOfSight) {
  window.TextBox().Value(true);  // enables the layout and timecode options, so every control can take part
  const std::vector<std::string> visibleOrder = {
      "TextField1",  "PushButton2",  "Listbox1", "searchField", "PushButton3", "PushButton1", "openBox",
      "timecodeBox", "paragraphBox", "lineBox",  "TextBox",     "SRTBox",      "WebVTTBox"};
  window.TextField1().SetFocus();
  std::vector<std::string> forward = {Focused()};
  for (std::size_t i = 0; i < visibleOrder.size(); ++i) {
    Press(Qt::Key_Tab);
    forward.push_back(Focused());
  }
  std::vector<std::string> expected = visibleOrder;
  expected.push_back("TextField1");  // and round again
  EXPECT_EQ(forward, expected);

  std::vector<std::string> backward = {Focused()};
  for (std::size_t i = 0; i < visibleOrder.size(); ++i) {
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    backward.push_back(Focused());
  }
  EXPECT_EQ(backward, std::vector<std::string>(expected.rbegin(), expected.rend()));

  // Put there by code, the focus leaves the working text area with the next Tab and types no tab.
  window.TextArea1().SetFocus();
  ASSERT_EQ(Focused(), "TextArea1");
  Press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  EXPECT_EQ(Focused(), "Listbox1");
  EXPECT_EQ(window.TextArea1().Text(), "");
}

TEST_F(MainWindowKeyboard, ReturnInAFieldPressesItsButtonAndEveryButtonKeepsItsDefaultMark) {
  struct Case {
    const char* field;
    std::string message;  // what the pressed button says about the empty address field
  };
  const Case cases[] = {
      {"TextField1", "Please paste a YouTube URL into the form first."},
      {"searchField",
       "You must paste the URL of your YouTube movie into the first form field before you can do a word search."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    desktop.messages.clear();
    window.ControlByName<TextField>(c.field).SetFocus();
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(desktop.messages, std::vector<std::string>{c.message});
  }
  for (const char* button : {"PushButton2", "PushButton3", "PushButton1"}) {
    EXPECT_TRUE(window.ControlByName<PushButton>(button).Default()) << button;
  }
}

TEST_F(MainWindowKeyboard, EditItemsFollowTheFocusedFieldWhenTheMenuIsReachedFromTheFileMenu) {
  window.Show();
  QApplication::setActiveWindow(window.widget());
  window.TextField1().SetFocus();
  static_cast<QLineEdit*>(window.TextField1().widget())->insert(QStringLiteral("https://youtu.be/abc"));
  QApplication::clipboard()->setText(QStringLiteral("pasted"));

  auto* bar = window.widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* file = bar->actions().at(0);
  QAction* edit = bar->actions().at(1);
  bar->setActiveAction(file);
  bar->setActiveAction(edit);  // the pointer moves from the open File menu onto Edit
  ASSERT_TRUE(edit->menu()->isVisible());
  std::string enabled;
  for (QAction* item : edit->menu()->actions()) {
    if (!item->isSeparator() && item->isEnabled()) enabled += item->text().toStdString() + " ";
  }
  edit->menu()->hide();
  // Something to undo, text to select, the clipboard to paste; nothing selected to cut, copy or delete.
  EXPECT_EQ(enabled, "&Undo &Paste Select &All ");
  EXPECT_EQ(Focused(), "TextField1");
}

}  // namespace
