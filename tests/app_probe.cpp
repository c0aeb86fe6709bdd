// The connectivity probe as the main window opens, with the ping replaced.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <string>
#include <vector>

#include "captions/gui/app.h"
#include "main_window/window1.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"

namespace {

// The only message the probe shows when the ping fails.
const std::string kNoConnection =
    "Quorvex cannot work without an Internet connection. Please check your connection prior to continuing.";

class Probe : public ::testing::Test {
 protected:
  // The window is made while a ping scripted to succeed is alive, so making it shows no message.
  Probe() {
    test_support::ScriptedPing connected;
    window = &::Window1();
  }

  class App app;
  test_support::RecordingDesktop desktop;
  class Window1* window = nullptr;
};

TEST_F(Probe, ThePingsExitStatusDecidesTheOneMessage) {
  struct Case {
    int exitCode;
    std::vector<std::string> messages;
  };
  // 127: the ping could not be started at all.
  for (const Case& c : {Case{0, {}}, Case{1, {kNoConnection}}, Case{2, {kNoConnection}}, Case{127, {kNoConnection}}}) {
    SCOPED_TRACE(c.exitCode);
    desktop.messages.clear();
    test_support::ScriptedPing ping(c.exitCode);
    window->Visible(false);
    bool visibleAtStart = false;
    // Recording visibility when the ping starts proves the window is shown before the probe waits.
    ping.onStart = [&] { visibleAtStart = window->Visible(); };

    window->Event_Open();

    EXPECT_TRUE(visibleAtStart);
#ifdef _WIN32
    EXPECT_EQ(ping.commands, std::vector<std::string>{"ping -w 5000 -n 1 8.8.8.8"});
#else
    EXPECT_EQ(ping.commands, std::vector<std::string>{"ping -c 1 -W 5 8.8.8.8"});
#endif
    EXPECT_EQ(desktop.messages, c.messages);
    // The search button stays enabled whatever the ping's outcome.
    EXPECT_TRUE(window->PushButton2().Enabled());
  }
}

TEST_F(Probe, ASearchClickedDuringTheWaitRunsBeforeThePingEndsAndItsMessage) {
  std::vector<std::string> events;
  bool searched = false;
  const auto search = window->PushButton2().Action;
  window->PushButton2().Action = [&](PushButton&) {
    events.push_back("search with " + std::to_string(desktop.messages.size()) + " messages");
    searched = true;
  };
  // The ping fails with code 1 but cannot end until the click has run, because the predicate turns
  // false only after the search.
  test_support::ScriptedPing ping(1, [&] { return !searched; });
  ping.onStart = [&] {
    QTimer::singleShot(0, [&] { static_cast<QAbstractButton*>(window->PushButton2().widget())->click(); });
  };

  window->Event_Open();
  // The real search handler is put back.
  window->PushButton2().Action = search;

  // No message had been shown yet when the search ran, so the click was handled during the wait.
  EXPECT_EQ(events, std::vector<std::string>{"search with 0 messages"});
  EXPECT_EQ(desktop.messages, std::vector<std::string>{kNoConnection});
}

TEST_F(Probe, TheEventLoopRunsAtLeastOnceEvenWhenThePingHasAlreadyEnded) {
  test_support::ScriptedPing ping(0);
  bool ran = false;
  // The timer can only fire if Event_Open runs the event loop, even though this ping has already
  // ended.
  ping.onStart = [&] { QTimer::singleShot(0, [&] { ran = true; }); };

  window->Event_Open();

  EXPECT_TRUE(ran);
  EXPECT_TRUE(desktop.messages.empty());
}

}  // namespace
