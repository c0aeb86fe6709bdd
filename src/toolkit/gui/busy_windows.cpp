#include "toolkit/gui/busy_windows.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

#include "toolkit/busy.h"

namespace {

// Sees every event of the application while installed; keeps the ones that draw, lay out and
// answer the desktop, drops what the user did.
class InputDropper : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::Drop:
        return true;
      case QEvent::Close:
        // The window's close button; a close the program asks for itself still happens.
        return event->spontaneous();
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

InputDropper* dropper = nullptr;

}  // namespace

void InstallBusyWindowHooks() {
  BusyHooks hooks;
  hooks.begin = [] {
    if (!dropper) dropper = new InputDropper;
    qApp->installEventFilter(dropper);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  // Deferred deletions are not among the events run here: a window closed earlier in this handler
  // must outlive it.
  hooks.keepResponsive = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
  hooks.end = [] {
    // Whatever the user did meanwhile is still queued: drop it now, not act on it later.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(dropper);
    QApplication::restoreOverrideCursor();
  };
  SetBusyHooks(std::move(hooks));
}
