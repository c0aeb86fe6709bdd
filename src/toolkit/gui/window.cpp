/*
 * Keeps each live window in process-wide lists and builds it through Constructor. It lays the
 * content area below an optional native menu bar and keeps Tab order sorted by TabIndex. Menu
 * commands go to the window's handler, then the application's, then the standard editing command.
 * Sizes are stored as content size; ApplySizeLimits adds the bar height to size the frame, and
 * PlaceContent reads the real size back. Close hides a window at once but deletes it on a later
 * turn of the event loop, and the destructor drops it from every list.
 */
#include "toolkit/gui/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "toolkit/gui/application.h"
#include "toolkit/gui/edit_commands.h"
#include "toolkit/gui/menu.h"
#include "toolkit/gui/property_table.h"

namespace {

// Every window constructed and not yet deleted; DeleteAll empties it at shutdown.
std::vector<Window*>& AllWindows() {
  static std::vector<Window*> windows;
  return windows;
}

// Windows from the start of their Constructor until Close, in the order they opened;
// GetImplicitWindow searches it front to back.
std::vector<Window*>& OpenList() {
  static std::vector<Window*> windows;
  return windows;
}

// Windows already closed whose deletion waits for the zero-delay timer set in Close.
std::vector<Window*>& ClosedAwaitingDelete() {
  static std::vector<Window*> windows;
  return windows;
}

// Removes every occurrence of the window; a window not in the list leaves it unchanged.
void Forget(std::vector<Window*>& list, Window* window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// The list is swapped out before deleting, so a destructor's Forget, or a Close made during a
// deletion, never changes the vector being walked; such a late Close sets its own timer.
void DeleteClosedWindows() {
  std::vector<Window*> closed;
  closed.swap(ClosedAwaitingDelete());
  for (Window* window : closed) delete window;
}

}  // namespace

// The native top-level window: routes the close box, size changes and activation to its Window.
class WindowFrame : public QWidget {
 public:
  explicit WindowFrame(Window& owner) : owner_(owner) {}

  // The control that last had the focus: the menu bar takes the focus while the pointer moves
  // from one open menu to the next, and gives it back only after the next menu has been shown.
  QPointer<QWidget> controlFocus;

 protected:
  // Ignoring the event keeps Qt from closing the frame itself; Close does the hiding and schedules
  // the deletion.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    Window& owner = owner_;
    RaiseEvent([&owner] { owner.Close(); });
  }
  // Any frame resize, by the user or by ApplySizeLimits, places the bar and content again and may
  // report Event_Resizing.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    owner_.PlaceContent();
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) owner_.RaiseActivate();
    return QWidget::event(event);
  }

 private:
  Window& owner_;
};

Window::Window(std::string className)
    : className_(std::move(className)), frame_(new WindowFrame(*this)), content_(new QWidget(frame_)) {
  AllWindows().push_back(this);
  // Only widgets inside the content area are remembered, so the menu bar taking focus never
  // overwrites the last control.
  QObject::connect(qApp, &QApplication::focusChanged, frame_, [this](QWidget*, QWidget* now) {
    if (now && content_->isAncestorOf(now)) frame_->controlFocus = now;
  });
  // Starts at the default 400 by 300 content size with the default buttons.
  ApplyWindowButtons();
  ApplySizeLimits();
}

// Removing the window from all three lists first keeps DeleteAll and DeleteClosedWindows from
// meeting a dangling pointer.
Window::~Window() {
  Forget(AllWindows(), this);
  Forget(OpenList(), this);
  Forget(ClosedAwaitingDelete(), this);
  // Focus moves while the widgets go; this window no longer follows it.
  QObject::disconnect(qApp, nullptr, frame_, nullptr);
  // The widgets go first: the controls' destructors never touch them.
  delete frame_;
}

// A second call does not add the window to the open list twice.
void Window::Constructor() {
  if (std::find(OpenList().begin(), OpenList().end(), this) == OpenList().end()) OpenList().push_back(this);
  // Every control placed while the window is built would sort the order again: once, at the end.
  building_ = true;
  // While building_ is set, UpdateTabOrder returns at once, so it sorts only once, after Layout.
  AddMenuHandlers();
  CreateControls();
  Layout();
  building_ = false;
  UpdateTabOrder();
  built_ = true;
  // Recording the built size here means Event_Resizing fires only for later changes; before built_
  // is set it never fires.
  reportedWidth_ = Width();
  reportedHeight_ = Height();
  Event_Open();
}

// The widget is placed and shown or hidden before the control joins the list; tab order is then
// redone, except during a build.
void Window::RegisterControl(std::unique_ptr<Control> control) {
  control->PlaceWidget();
  control->ApplyVisibility();
  controls_.push_back(std::move(control));
  UpdateTabOrder();
}

Control* Window::FindControl(const std::string& name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  return nullptr;
}

// Example: focusable controls with TabIndex 2, 0, 1 chain as 0, 1, 2; stable_sort keeps equal
// indexes in registration order. Controls with NoFocus stay out of the chain.
void Window::UpdateTabOrder() {
  if (building_) return;
  const QRect area = content_->rect();
  std::vector<Control*> order;
  for (const auto& control : controls_) {
    // A control out of sight keeps its place in the order, but Tab passes over it.
    control->TabReachable(control->widget()->geometry().intersects(area));
    if (control->widget()->focusPolicy() != Qt::NoFocus) order.push_back(control.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

void Window::Show() {
  frame_->show();
  frame_->raise();
  frame_->activateWindow();
}

// closed_ makes a repeated call, even one made from Event_Close, do nothing.
void Window::Close() {
  if (closed_) return;
  closed_ = true;
  Event_Close();
  frame_->hide();
  Forget(OpenList(), this);
  ClosedAwaitingDelete().push_back(this);
  // Later, because Close is often called from a handler of this very window.
  QTimer::singleShot(0, qApp, DeleteClosedWindows);
}

int Window::Width() const { return frame_->width(); }
// Clamped at 0 so a frame shorter than its menu bar never gives a negative height.
int Window::Height() const { return std::max(0, frame_->height() - MenuBarHeight()); }

// A negative width is stored as 0; the setters below clamp the same way.
void Window::Width(int width) {
  contentWidth_ = std::max(0, width);
  ApplySizeLimits();
}

void Window::Height(int height) {
  contentHeight_ = std::max(0, height);
  ApplySizeLimits();
}

void Window::MinWidth(int width) {
  minWidth_ = std::max(0, width);
  ApplySizeLimits();
}

void Window::MinHeight(int height) {
  minHeight_ = std::max(0, height);
  ApplySizeLimits();
}

void Window::MaxWidth(int width) {
  maxWidth_ = std::max(0, width);
  ApplySizeLimits();
}

void Window::MaxHeight(int height) {
  maxHeight_ = std::max(0, height);
  ApplySizeLimits();
}

void Window::Resizeable(bool resizeable) {
  resizeable_ = resizeable;
  ApplySizeLimits();
}

int Window::MenuBarHeight() const {
  if (!nativeMenuBar_ || !menuBarVisible_) return 0;
  return nativeMenuBar_->sizeHint().height();
}

// Example: minimum height 64 with a 24-pixel bar gives a frame minimum of 88. A maximum below the
// minimum is raised to it, and a non-resizeable window gets a fixed frame of the content size plus
// the bar.
void Window::ApplySizeLimits() {
  const int bar = MenuBarHeight();
  if (resizeable_) {
    frame_->setMinimumSize(minWidth_, minHeight_ + bar);
    frame_->setMaximumSize(std::max(minWidth_, maxWidth_), std::max(minHeight_, maxHeight_) + bar);
    frame_->resize(contentWidth_, contentHeight_ + bar);
  } else {
    frame_->setFixedSize(contentWidth_, contentHeight_ + bar);
  }
  PlaceContent();
}

// Reads the content size back from the frame, so a requested size that the limits clamp becomes
// the stored one.
void Window::PlaceContent() {
  const int bar = MenuBarHeight();
  if (nativeMenuBar_) {
    nativeMenuBar_->setVisible(menuBarVisible_);
    nativeMenuBar_->setGeometry(0, 0, frame_->width(), bar);
  }
  content_->setGeometry(0, bar, frame_->width(), Height());
  contentWidth_ = Width();
  contentHeight_ = Height();
  UpdateTabOrder();
  // Raised only after the build and only when the size differs from the last one reported.
  if (built_ && (contentWidth_ != reportedWidth_ || contentHeight_ != reportedHeight_)) {
    reportedWidth_ = contentWidth_;
    reportedHeight_ = contentHeight_;
    RaiseEvent([this] { Event_Resizing(); });
  }
}

// Returns early when the flags are unchanged, because setting them hides a shown window, which is
// shown again here.
void Window::ApplyWindowButtons() {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (closeButton_) flags |= Qt::WindowCloseButtonHint;
  if (minimizeButton_) flags |= Qt::WindowMinimizeButtonHint;
  if (maximizeButton_) flags |= Qt::WindowMaximizeButtonHint;
  if (frame_->windowFlags() == flags) return;
  const bool wasVisible = frame_->isVisible();
  frame_->setWindowFlags(flags);  // this hides a shown window
  if (wasVisible) frame_->show();
}

std::string Window::Title() const { return frame_->windowTitle().toStdString(); }
void Window::Title(const std::string& title) { frame_->setWindowTitle(QString::fromStdString(title)); }

bool Window::Visible() const { return frame_->isVisible(); }
void Window::Visible(bool visible) { frame_->setVisible(visible); }

void Window::SetMenuBar(::MenuBar* bar) {
  menuBar_ = bar;
  RebuildMenuBar();
}

void Window::MenuBarVisible(bool visible) {
  menuBarVisible_ = visible;
  ApplySizeLimits();
}

// The old native bar is deleted and rebuilt from the model each time; with no model, no bar
// remains and its height becomes 0.
void Window::RebuildMenuBar() {
  delete nativeMenuBar_;
  nativeMenuBar_ = nullptr;
  if (menuBar_) {
    auto* bar = new QMenuBar(frame_);
    // Fills a native menu from a model item's children, recursively.
    std::function<void(QWidget*, const MenuItem&)> fill = [&](QWidget* menu, const MenuItem& model) {
      for (std::size_t i = 0; i < model.Count(); ++i) {
        const MenuItem& item = model.Item(i);
        // An invisible item is skipped together with all its children.
        if (!item.Visible) continue;
        if (item.IsSeparator()) {
          // Separators are added only inside menus; at the top level of the bar they are dropped.
          if (auto* asMenu = qobject_cast<QMenu*>(menu)) asMenu->addSeparator();
          continue;
        }
        const QString text = QString::fromStdString(item.Text);
        if (item.Count() > 0) {
          QMenu* sub = qobject_cast<QMenuBar*>(menu) ? static_cast<QMenuBar*>(menu)->addMenu(text)
                                                     : static_cast<QMenu*>(menu)->addMenu(text);
          fill(sub, item);
          // Enabled state is worked out when the menu opens, from the model item whose address
          // each action carries; actions without that property, such as submenu entries, are left
          // as they are.
          QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub] {
            for (QAction* action : sub->actions()) {
              auto* model = static_cast<const MenuItem*>(action->property("quorvexItem").value<void*>());
              if (model) action->setEnabled(MenuItemEnabled(*model));
            }
          });
          // Between showings every command stays available to its shortcut, which checks again.
          QObject::connect(sub, &QMenu::aboutToHide, sub, [sub] {
            for (QAction* action : sub->actions()) {
              auto* model = static_cast<const MenuItem*>(action->property("quorvexItem").value<void*>());
              if (model) action->setEnabled(model->AutoEnable || model->Enabled);
            }
          });
          continue;
        }
        auto* action = new QAction(text, menu);
        if (!item.CommandKey.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.CommandKey)));
        action->setProperty("quorvexItem", QVariant::fromValue(static_cast<void*>(const_cast<MenuItem*>(&item))));
        action->setEnabled(item.AutoEnable || item.Enabled);
        const std::string name = item.Name;
        // The item name is copied into the lambda, so the command does not depend on the model
        // item's address.
        QObject::connect(action, &QAction::triggered, action, [this, name] { DoMenuCommand(name); });
        menu->addAction(action);
      }
    };
    fill(bar, *menuBar_);
    nativeMenuBar_ = bar;
  }
  // Adding or removing the bar changes its height, so the frame and content are sized again.
  ApplySizeLimits();
}

void Window::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

// The handler is copied before it runs, so it stays valid if it replaces its own map entry. Its
// bool result is ignored.
void Window::DoMenuCommand(const std::string& itemName) {
  if (auto found = menuHandlers_.find(itemName); found != menuHandlers_.end()) {
    std::function<bool()> handler = found->second;
    RaiseEvent([&handler] { handler(); });
    return;
  }
  if (Application* application = Application::Instance(); application && application->HasMenuHandler(itemName)) {
    RaiseEvent([application, &itemName] { application->RunMenuHandler(itemName); });
    return;
  }
  // An edit command runs only if its item is enabled; a name with no item in the bar goes straight
  // through.
  if (MenuItem* item = menuBar_ ? menuBar_->_Lookup(itemName) : nullptr; item && !MenuItemEnabled(*item)) return;
  RunEditCommand(itemName, FocusedControlWidget());
}

// Items with children always count as enabled, and items without AutoEnable use their own Enabled
// flag.
bool Window::MenuItemEnabled(const MenuItem& item) const {
  if (item.Count() > 0) return true;
  if (!item.AutoEnable) return item.Enabled;
  if (HasMenuHandler(item.Name)) return true;
  if (Application* application = Application::Instance(); application && application->HasMenuHandler(item.Name)) {
    return true;
  }
  return EditCommandApplies(item.Name, FocusedControlWidget());
}

// Falls back to the remembered control when the focus is outside the content area, such as on the
// menu bar.
QWidget* Window::FocusedControlWidget() const {
  QWidget* focus = frame_->focusWidget();
  return focus && content_->isAncestorOf(focus) ? focus : frame_->controlFocus.data();
}

// Each Canvas with an Activate handler is told through RaiseEvent in control order.
void Window::RaiseActivate() {
  for (const auto& control : controls_) {
    if (auto* canvas = dynamic_cast<Canvas*>(control.get()); canvas && canvas->Activate) {
      RaiseEvent([canvas] { canvas->Activate(*canvas); });
    }
  }
}

// Properties are applied in record order, so those before an unknown name have already taken
// effect when it throws.
void Window::SetProperties(const DesignRecord& record) {
  static const PropertyTable<Window> table(
      {
          {"Width", [](Window& w, const Property& p) { w.Width(AsInt(p)); }},
          {"Height", [](Window& w, const Property& p) { w.Height(AsInt(p)); }},
          {"MinWidth", [](Window& w, const Property& p) { w.MinWidth(AsInt(p)); }},
          {"MinHeight", [](Window& w, const Property& p) { w.MinHeight(AsInt(p)); }},
          {"MaxWidth", [](Window& w, const Property& p) { w.MaxWidth(AsInt(p)); }},
          {"MaxHeight", [](Window& w, const Property& p) { w.MaxHeight(AsInt(p)); }},
          {"Title", [](Window& w, const Property& p) { w.Title(AsText(p)); }},
          {"Resizeable", [](Window& w, const Property& p) { w.Resizeable(AsBool(p)); }},
          {"Visible", [](Window& w, const Property& p) { w.Visible(AsBool(p)); }},
          {"MenuBarVisible", [](Window& w, const Property& p) { w.MenuBarVisible(AsBool(p)); }},
          {"CloseButton",
           [](Window& w, const Property& p) {
             w.closeButton_ = AsBool(p);
             w.ApplyWindowButtons();
           }},
          {"MinimizeButton",
           [](Window& w, const Property& p) {
             w.minimizeButton_ = AsBool(p);
             w.ApplyWindowButtons();
           }},
          {"MaximizeButton",
           [](Window& w, const Property& p) {
             w.maximizeButton_ = AsBool(p);
             w.ApplyWindowButtons();
           }},
      },
      // An ordinary document window at the desktop's chosen place, never full screen, drawn with
      // the platform's own background; the rest has no counterpart here.
      {"Frame", "Placement", "FullScreen", "FullScreenButton", "HasBackColor", "BackColor", "Composite", "LiveResize",
       "MacProcID"});
  for (const Property& property : record) {
    if (!table.Apply(*this, property)) {
      throw std::invalid_argument("Unknown window property " + property.name + " on " + className_);
    }
  }
}

// Returns the earliest-opened match; a window counts from the start of its Constructor until
// Close.
Window* Window::GetImplicitWindow(const std::string& className) {
  for (Window* window : OpenList()) {
    if (window->className_ == className) return window;
  }
  return nullptr;
}

// Returns a copy, so callers may close windows while walking it.
std::vector<Window*> Window::OpenWindows() { return OpenList(); }

// Each destructor removes its window from AllWindows, so the loop moves on; deleting from the back
// keeps each removal cheap.
void Window::DeleteAll() {
  while (!AllWindows().empty()) delete AllWindows().back();
}

QWidget* Window::widget() const { return frame_; }
QWidget* Window::contentWidget() const { return content_; }
