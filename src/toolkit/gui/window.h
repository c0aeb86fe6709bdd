#pragma once
// The base of every window. A window is made with `new` and owned by the toolkit: Close()
// discards it (deleted once the event loop runs again), and the runtime deletes what is left
// when it ends.
//
// Single instance per class: a window class declares `static constexpr const char* kClassName`
// and a default constructor passing it to Window; ImplicitInstance<W>() then returns the open
// window of that class or makes and constructs a new one.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/gui/controls.h"
#include "toolkit/gui/design_record.h"

class QWidget;
class MenuBar;
class MenuItem;
class WindowFrame;

class Window {
 public:
  explicit Window(std::string className);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& ClassName() const { return className_; }

  // Builds the window: raises AddMenuHandlers, CreateControls and Layout in that order, then
  // Event_Open. The window is open (found by GetImplicitWindow) from the start of the build.
  void Constructor();

  virtual void AddMenuHandlers() {}
  virtual void CreateControls() {}
  virtual void Layout() {}
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  // Every change of the content size after the build, by the user or by code.
  virtual void Event_Resizing() {}

  // Makes a control of class T on this window, registered under `name` (which must be new).
  template <class T>
  T& AddControl(const std::string& name);
  // The control of that name as its class; throws std::invalid_argument when there is none
  // or it is of another class.
  template <class T>
  T& ControlByName(const std::string& name) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Visible, in front and active.
  void Show();
  // Raises Event_Close, hides the window and discards it. Nothing happens on a closed window.
  void Close();
  bool IsClosed() const { return closed_; }

  // The content area, without the menu bar.
  int Width() const;
  void Width(int width);
  int Height() const;
  void Height(int height);
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }
  void MinWidth(int width);
  void MinHeight(int height);
  void MaxWidth(int width);
  void MaxHeight(int height);
  // False: the user cannot change the size; true: between the minimum and maximum sizes.
  bool Resizeable() const { return resizeable_; }
  void Resizeable(bool resizeable);

  std::string Title() const;
  void Title(const std::string& title);
  bool Visible() const;
  void Visible(bool visible);

  // The menu bar model shown on this window (not owned; it must outlive the window).
  void SetMenuBar(::MenuBar* bar);
  ::MenuBar* MenuBar() const { return menuBar_; }
  bool MenuBarVisible() const { return menuBarVisible_; }
  void MenuBarVisible(bool visible);

  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  bool HasMenuHandler(const std::string& itemName) const { return menuHandlers_.count(itemName) != 0; }
  // Runs an item's command as choosing it in this window's menu bar does: this window's handler,
  // else the application's, else the standard editing command of the Edit items.
  void DoMenuCommand(const std::string& itemName);
  // Whether the item can be chosen now (its AutoEnable rule, or its own Enabled flag).
  bool MenuItemEnabled(const MenuItem& item) const;

  // Width, Height, MinWidth, MinHeight, MaxWidth, MaxHeight, Title, Resizeable, Visible,
  // MenuBarVisible, CloseButton, MinimizeButton, MaximizeButton; accepted without effect:
  // Frame, Placement, FullScreen, FullScreenButton, HasBackColor, BackColor, Composite,
  // LiveResize, MacProcID. An unknown name throws std::invalid_argument naming it.
  void SetProperties(const DesignRecord& record);

  // The open (built and not closed) window of that class, nullptr when none.
  static Window* GetImplicitWindow(const std::string& className);
  static std::vector<Window*> OpenWindows();
  // Deletes every window still alive; the runtime calls it as it ends.
  static void DeleteAll();

  QWidget* widget() const;         // the top-level window
  QWidget* contentWidget() const;  // the area the controls sit on

 private:
  friend class Control;
  friend class WindowFrame;
  void RegisterControl(std::unique_ptr<Control> control);
  Control* FindControl(const std::string& name) const;
  void UpdateTabOrder();
  void ApplySizeLimits();
  void ApplyWindowButtons();
  void PlaceContent();
  void RebuildMenuBar();
  int MenuBarHeight() const;
  void RaiseActivate();
  // The widget of the control with the focus, also while the menu bar holds it.
  QWidget* FocusedControlWidget() const;

  std::string className_;
  WindowFrame* frame_;
  QWidget* content_;
  QWidget* nativeMenuBar_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, std::function<bool()>> menuHandlers_;
  ::MenuBar* menuBar_ = nullptr;
  bool menuBarVisible_ = true;
  bool resizeable_ = true;
  bool closeButton_ = true, minimizeButton_ = true, maximizeButton_ = true;
  int minWidth_ = 64, minHeight_ = 64, maxWidth_ = 32000, maxHeight_ = 32000;
  int contentWidth_ = 400, contentHeight_ = 300;
  int reportedWidth_ = -1, reportedHeight_ = -1;
  bool building_ = false;
  bool built_ = false;
  bool closed_ = false;
};

template <class T>
T& Window::AddControl(const std::string& name) {
  if (FindControl(name)) throw std::invalid_argument("A control named " + name + " is already on " + className_);
  auto control = std::make_unique<T>(*this, name);
  T& made = *control;
  RegisterControl(std::move(control));
  return made;
}

template <class T>
T& Window::ControlByName(const std::string& name) const {
  Control* found = FindControl(name);
  if (!found) throw std::invalid_argument("No control named " + name + " on " + className_);
  T* typed = dynamic_cast<T*>(found);
  if (!typed) throw std::invalid_argument("The control " + name + " on " + className_ + " is of another class");
  return *typed;
}

template <class W>
W& ImplicitInstance() {
  if (Window* open = Window::GetImplicitWindow(W::kClassName)) {
    if (W* typed = dynamic_cast<W*>(open)) return *typed;
  }
  W* made = new W();
  made->Constructor();
  return *made;
}
