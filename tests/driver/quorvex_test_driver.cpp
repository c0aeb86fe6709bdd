// Acts as a user in the real program once its main window is up, for the tests of the built
// program. Qt loads it into the program through its generic-plugin mechanism
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=quorvexdriver:<what to do>), so the program itself
// carries no test hook. What to do: "exit-menu" chooses File > Exit, "close-window" closes the
// main window as its close box does, "snapshot:<folder>" saves the main window as the user sees it
// (window.png) and its icon (icon.png, when it has one) into that folder, then chooses File > Exit.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGenericPlugin>
#include <QIcon>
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
      const QString snapshot = QStringLiteral("snapshot:");
      if (whatToDo.startsWith(snapshot)) {
        const QDir folder(whatToDo.mid(snapshot.size()));
        window->grab().save(folder.filePath(QStringLiteral("window.png")));
        if (!window->windowIcon().isNull()) {
          window->windowIcon().pixmap(256, 256).save(folder.filePath(QStringLiteral("icon.png")));
        }
      }
      if (whatToDo == QStringLiteral("close-window")) {
        window->close();
      } else if (whatToDo == QStringLiteral("exit-menu") || whatToDo.startsWith(snapshot)) {
        if (QAction* exit = MenuCommand(window, QStringLiteral("File"), QStringLiteral("Exit"))) exit->trigger();
      }
      // Still running after the command: the test sees the time-out or the wrong exit code.
    });
    poll->start();
    return poll;
  }
};

#include "quorvex_test_driver.moc"
