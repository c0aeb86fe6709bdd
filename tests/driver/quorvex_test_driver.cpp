// Acts as a user in the real program once its main window is up, for the tests of the built
// program. Qt loads it into the program through its generic-plugin mechanism
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=quorvexdriver:<what to do>), so the program itself
// carries no test hook. What to do: "exit-menu" chooses File > Exit, "close-window" closes the
// main window as its close box does.

#include <QAction>
#include <QApplication>
#include <QGenericPlugin>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace {

QWidget* VisibleMainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == QStringLiteral("Quorvex for YouTube")) return window;
  }
  return nullptr;
}

QAction* MenuCommand(QWidget* window, const QString& menu, const QString& item) {
  auto* bar = window->findChild<QMenuBar*>();
  if (!bar) return nullptr;
  for (QAction* title : bar->actions()) {
    if (!title->menu() || title->text().remove(QLatin1Char('&')) != menu) continue;
    for (QAction* action : title->menu()->actions()) {
      if (action->text().remove(QLatin1Char('&')) == item) return action;
    }
  }
  return nullptr;
}

}  // namespace

class QuorvexTestDriver : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "quorvex_test_driver.json")

 public:
  QObject* create(const QString&, const QString& whatToDo) override {
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, whatToDo] {
      QWidget* window = VisibleMainWindow();
      if (!window) return;
      poll->stop();
      if (whatToDo == QStringLiteral("close-window")) {
        window->close();
      } else if (whatToDo == QStringLiteral("exit-menu")) {
        if (QAction* exit = MenuCommand(window, QStringLiteral("File"), QStringLiteral("Exit"))) exit->trigger();
      }
      // Still running after the command: the test sees the time-out or the wrong exit code.
    });
    poll->start();
    return poll;
  }
};

#include "quorvex_test_driver.moc"
