#include "toolkit/gui/application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "toolkit/busy.h"
#include "toolkit/desktop_services.h"
#include "toolkit/gui/busy_windows.h"
#include "toolkit/gui/picture.h"
#include "toolkit/gui/window.h"

namespace {

Application*& Registered() {
  static Application* application = nullptr;
  return application;
}

}  // namespace

ToolkitRuntime::ToolkitRuntime(int& argc, char** argv) {
  QApplication::setApplicationName(QStringLiteral("Quorvex"));
  // The desktop finds the program's entry, and so its name and icon, by this name (quorvex.desktop).
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvex"));
  app_ = std::make_unique<QApplication>(argc, argv);
  InstallBusyWindowHooks();
  if (auto icon = LoadPicture("quorvex.png")) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon->image())));
#ifndef Q_OS_WIN
  // The fixed layouts were drawn for a system font with Arial's widths at 12 pixels. Linux's usual
  // default, DejaVu Sans, is wider and cuts their texts off; Liberation Sans has Arial's metrics.
  if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
  }
#endif
}

ToolkitRuntime::~ToolkitRuntime() {
  SetBusyHooks({});
  Window::DeleteAll();
}

Application::Application() {
  if (Registered()) throw std::logic_error("There is already an application object");
  Registered() = this;
}

Application::~Application() {
  if (Registered() == this) Registered() = nullptr;
}

Application* Application::Instance() { return Registered(); }

void Application::SetVersionData(int majorVersion, int minorVersion, int bugVersion, int nonReleaseVersion,
                                 int stageCode, std::string longVersion, std::string shortVersion,
                                 std::string packageInfo) {
  majorVersion_ = majorVersion;
  minorVersion_ = minorVersion;
  bugVersion_ = bugVersion;
  nonReleaseVersion_ = nonReleaseVersion;
  stageCode_ = stageCode;
  longVersion_ = std::move(longVersion);
  shortVersion_ = std::move(shortVersion);
  packageInfo_ = std::move(packageInfo);
  QCoreApplication::setApplicationVersion(QString::fromStdString(shortVersion_));
}

void Application::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

bool Application::RunMenuHandler(const std::string& itemName) {
  auto found = menuHandlers_.find(itemName);
  if (found == menuHandlers_.end()) return false;
  // A copy: the handler may rebind the item while it runs.
  std::function<bool()> handler = found->second;
  handler();
  return true;
}

void Application::DoEvents(int milliseconds) {
  if (milliseconds <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop wait;
  QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
  wait.exec();
}

void Application::Quit(int code) {
  for (Window* window : Window::OpenWindows()) window->Visible(false);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // Ends here, whatever called it: the caller must not carry on, and nothing is saved.
  std::exit(code);
}

int Application::Run() {
  QTimer::singleShot(0, qApp, [this] { RaiseEvent([this] { Event_Open(); }); });
  return QApplication::exec();
}

void RaiseEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    MsgBox(std::string("An unexpected error occurred: ") + error.what());
  } catch (...) {
    MsgBox("An unexpected error occurred.");
  }
}
