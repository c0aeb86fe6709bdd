#pragma once
// The application object and the runtime under it. ToolkitRuntime owns the Qt application, gives
// every window the program's icon and must exist before any window; Application is the program's
// one application object.

#include <functional>
#include <map>
#include <memory>
#include <string>

class MenuBar;
class QApplication;

class ToolkitRuntime {
 public:
  ToolkitRuntime(int& argc, char** argv);
  ~ToolkitRuntime();  // deletes the windows still alive, then the Qt application
  ToolkitRuntime(const ToolkitRuntime&) = delete;
  ToolkitRuntime& operator=(const ToolkitRuntime&) = delete;

 private:
  std::unique_ptr<QApplication> app_;
};

class Application {
 public:
  // Registers itself as the application object; only one may exist at a time.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();

  void SetVersionData(int majorVersion, int minorVersion, int bugVersion, int nonReleaseVersion, int stageCode,
                      std::string longVersion, std::string shortVersion, std::string packageInfo);
  int MajorVersion() const { return majorVersion_; }
  int MinorVersion() const { return minorVersion_; }
  int BugVersion() const { return bugVersion_; }
  int NonReleaseVersion() const { return nonReleaseVersion_; }
  int StageCode() const { return stageCode_; }
  const std::string& LongVersion() const { return longVersion_; }
  const std::string& ShortVersion() const { return shortVersion_; }
  const std::string& PackageInfo() const { return packageInfo_; }

  // Not owned. Shown on a window only through Window::SetMenuBar.
  ::MenuBar* MenuBar() const { return menuBar_; }
  void MenuBar(::MenuBar* bar) { menuBar_ = bar; }

  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  bool HasMenuHandler(const std::string& itemName) const { return menuHandlers_.count(itemName) != 0; }
  // Runs the handler bound to the item; false when there is none.
  bool RunMenuHandler(const std::string& itemName);

  // Lets the event loop handle events for `milliseconds`, sleeping while there are none.
  void DoEvents(int milliseconds);
  // Ends the process with `code` at once, also from inside a handler or a DoEvents wait.
  [[noreturn]] void Quit(int code = 0);
  // Runs the event loop, raising Event_Open once as it starts; returns the exit code.
  int Run();

  virtual void Event_Open() {}

 private:
  int majorVersion_ = 0, minorVersion_ = 0, bugVersion_ = 0, nonReleaseVersion_ = 0, stageCode_ = 0;
  std::string longVersion_, shortVersion_, packageInfo_;
  ::MenuBar* menuBar_ = nullptr;
  std::map<std::string, std::function<bool()>> menuHandlers_;
};

// Runs an event handler for the event loop. An exception escaping it must not unwind through
// Qt: it goes to the unhandled-error report (a message box naming it) and the program goes on.
void RaiseEvent(const std::function<void()>& handler);
