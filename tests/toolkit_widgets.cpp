// The graphical half of the toolkit, on real widgets (offscreen platform).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "support/temp_folder.h"
#include "toolkit/file_type.h"
#include "toolkit/gui/application.h"
#include "toolkit/gui/menu.h"
#include "toolkit/gui/picture.h"
#include "toolkit/gui/qt_desktop_services.h"
#include "toolkit/gui/shell.h"
#include "toolkit/gui/window.h"

namespace {

// Records each construction hook and event as a string, in order, so tests can compare whole
// sequences. Layout gives the 300 by 200 content size that later tests rely on.
class TestWindow : public Window {
 public:
  static constexpr const char* kClassName = "TestWindow";
  TestWindow() : Window(kClassName) {}

  void AddMenuHandlers() override { events.push_back("AddMenuHandlers"); }
  void CreateControls() override { events.push_back("CreateControls"); }
  void Layout() override {
    events.push_back("Layout");
    SetProperties({{"Width", std::int64_t{300}}, {"Height", std::int64_t{200}}, {"Resizeable", true}});
  }
  void Event_Open() override {
    // Records whether the window is already registered under its class name when Open runs; the
    // build-order test expects "Open (found)".
    events.push_back(GetImplicitWindow(kClassName) == this ? "Open (found)" : "Open (not found)");
  }
  void Event_Close() override { events.push_back("Close"); }
  // Logs the size at each call, so one Width or Height change can be seen as one entry.
  void Event_Resizing() override { events.push_back("Resizing " + std::to_string(Width()) + "x" + std::to_string(Height())); }

  std::vector<std::string> events;
};

// TearDown closes every open window and then runs the event loop, so deferred deletions happen and
// the next test's ImplicitInstance builds a fresh window instead of returning the old one.
class Widgets : public ::testing::Test {
 protected:
  // A shown window of the test class, built like any other.
  TestWindow& MakeWindow() {
    // ImplicitInstance returns the one instance of the class and builds it on first use, as
    // WindowIsBuiltInOrderAndExistsOncePerClass checks.
    TestWindow& window = ImplicitInstance<TestWindow>();
    window.Show();
    return window;
  }

  void TearDown() override {
    for (Window* window : Window::OpenWindows()) window->Close();
    QCoreApplication::processEvents();
  }
};

// Sends a press and then a release at `at`, in the target's own coordinates, synchronously through
// sendEvent, so their effects can be seen as soon as Press returns. The release reports no button
// still held.
void Press(QWidget* target, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// The steps act on the same window one after another, and actions accumulates across them.
// Choosing a button by code or by click raises its Action and unchooses the others, a click on the
// button already chosen raises nothing, and clearing C by code leaves no button chosen and raises
// nothing.
TEST_F(Widgets, RadioButtonsOfAWindowAreOneGroupAndActOnlyWhenChosen) {
  TestWindow& window = MakeWindow();
  std::vector<std::string> actions;
  for (const char* name : {"A", "B", "C"}) {
    auto& button = window.AddControl<RadioButton>(name);
    button.SetProperties({{"Width", std::int64_t{100}}, {"Height", std::int64_t{20}}, {"Caption", std::string(name)}});
    button.Action = [&actions](RadioButton& b) { actions.push_back(b.Name()); };
  }
  auto& a = window.ControlByName<RadioButton>("A");
  auto& b = window.ControlByName<RadioButton>("B");
  auto& c = window.ControlByName<RadioButton>("C");
  // Joins the names of the chosen buttons, so "" means none is chosen and a value such as "AB"
  // would show that two are chosen at once.
  auto chosen = [&] { return std::string(a.Value() ? "A" : "") + (b.Value() ? "B" : "") + (c.Value() ? "C" : ""); };
  EXPECT_EQ(chosen(), "");

  struct Step {
    std::function<void()> act;
    std::string chosen;
    std::vector<std::string> actions;
  };
  const std::vector<Step> steps = {
      {[&] { a.Value(true); }, "A", {"A"}},
      {[&] { b.Value(true); }, "B", {"A", "B"}},
      {[&] { static_cast<QAbstractButton*>(b.widget())->click(); }, "B", {"A", "B"}},  // already chosen
      {[&] { static_cast<QAbstractButton*>(c.widget())->click(); }, "C", {"A", "B", "C"}},
      {[&] { c.Value(false); }, "", {"A", "B", "C"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].act();
    EXPECT_EQ(chosen(), steps[i].chosen) << "step " << i;
    EXPECT_EQ(actions, steps[i].actions) << "step " << i;
  }
}

// The box starts as true. Setting true again is no change and raises no Action; the click turns it
// false (action 1), and setting true by code turns it back (action 2).
TEST_F(Widgets, CheckBoxActsOnEveryChangeByUserOrCode) {
  TestWindow& window = MakeWindow();
  auto& box = window.AddControl<CheckBox>("box");
  box.SetProperties({{"Width", std::int64_t{100}}, {"Height", std::int64_t{20}}, {"Value", true}});
  int actions = 0;
  box.Action = [&actions](CheckBox&) { ++actions; };

  box.Value(true);  // no change
  EXPECT_EQ(actions, 0);
  static_cast<QAbstractButton*>(box.widget())->click();
  EXPECT_FALSE(box.Value());
  box.Value(true);
  EXPECT_TRUE(box.Value());
  EXPECT_EQ(actions, 2);
}

TEST_F(Widgets, ListboxKeepsRowsCellsAndSelection) {
  TestWindow& window = MakeWindow();
  auto& list = window.AddControl<Listbox>("list");
  // SelectionType 1 allows several rows to be selected; with the default, as in
  // ListboxSingleSelectionKeepsOneRow, the last selection replaces the earlier one.
  list.SetProperties({{"Width", std::int64_t{250}}, {"Height", std::int64_t{200}}, {"ColumnCount", std::int64_t{2}},
                      {"SelectionType", std::int64_t{1}}});
  EXPECT_EQ(list.LastIndex(), -1);

  // Rows hold raw bytes: this name is not valid UTF-8, Cell must return it unchanged, and the view
  // shows replacement characters for it.
  const std::string invalidUtf8 = "caf\xC3 \xFF";
  for (const std::string& name : {std::string("English"), std::string("Deutsch"), invalidUtf8}) {
    list.AddRow(name);
    // The second column gets the first two bytes of the name, for example "De" for "Deutsch".
    list.Cell(list.LastIndex(), 1, name.substr(0, 2));
  }
  EXPECT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.LastIndex(), 2);
  EXPECT_EQ(list.Cell(1, 0), "Deutsch");
  EXPECT_EQ(list.Cell(1, 1), "De");
  EXPECT_EQ(list.Cell(2, 0), invalidUtf8);  // the exact bytes stay in the list

  list.Selected(0, true);
  list.Selected(2, true);
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_TRUE(list.Selected(2));
  EXPECT_FALSE(list.Selected(1));

  // Removing row 0 moves the later rows up by one, and the selection moves with them, so the old
  // row 2 is selected now as row 1.
  list.RemoveRow(0);
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.Cell(0, 0), "Deutsch");
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Selected(1));

  // The view shows the text as UTF-8, invalid bytes replaced.
  QCoreApplication::processEvents();
  auto* view = static_cast<QTableView*>(list.widget());
  EXPECT_EQ(view->model()->rowCount(), 2);
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), QString::fromUtf8("caf\xEF\xBF\xBD \xEF\xBF\xBD"));

  // Each case is out of range: row 2 when only rows 0 and 1 exist, a negative row, and column 2 in
  // a two-column list.
  for (auto bad : {std::pair<std::int64_t, std::int64_t>{2, 0}, {-1, 0}, {0, 2}}) {
    EXPECT_THROW(list.Cell(bad.first, bad.second), std::out_of_range) << bad.first << "," << bad.second;
  }
  EXPECT_THROW(list.RemoveRow(5), std::out_of_range);

  list.DeleteAllRows();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_EQ(list.LastIndex(), -1);
}

TEST_F(Widgets, ListboxSingleSelectionKeepsOneRow) {
  TestWindow& window = MakeWindow();
  auto& list = window.AddControl<Listbox>("list");
  list.SetProperties({{"Width", std::int64_t{250}}, {"Height", std::int64_t{200}}});
  for (const char* row : {"a", "b", "c"}) list.AddRow(row);
  list.Selected(0, true);
  list.Selected(2, true);
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Selected(2));
}

// Fifty thousand AddRow calls must reach the view as a single rowsInserted signal once the event
// loop runs, while Cell and ListCount already show every row before then.
TEST_F(Widgets, ListboxTellsTheViewAboutManyNewRowsAtOnce) {
  TestWindow& window = MakeWindow();
  auto& list = window.AddControl<Listbox>("list");
  list.SetProperties({{"Width", std::int64_t{250}}, {"Height", std::int64_t{200}}});
  auto* model = static_cast<QTableView*>(list.widget())->model();
  int notifications = 0;
  QObject::connect(model, &QAbstractItemModel::rowsInserted, [&notifications] { ++notifications; });

  for (int i = 0; i < 50000; ++i) list.AddRow("row " + std::to_string(i));
  EXPECT_EQ(list.ListCount(), 50000);
  EXPECT_EQ(list.Cell(49999, 0), "row 49999");
  QCoreApplication::processEvents();
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(model->rowCount(), 50000);
}

// CellClick gets the row, the column and x and y measured from the cell's top-left corner.
// Returning true keeps the click so no row is selected, returning false lets the normal selection
// happen, and a click below the last row does not raise it at all, so the count stays at 2.
TEST_F(Widgets, ListboxRaisesCellClickOnlyForAClickOnACell) {
  TestWindow& window = MakeWindow();
  auto& list = window.AddControl<Listbox>("list");
  list.SetProperties({{"Width", std::int64_t{300}}, {"Height", std::int64_t{200}}, {"ColumnCount", std::int64_t{2}},
                      {"ColumnWidths", std::string("100,*")}});
  for (const char* row : {"first", "second"}) list.AddRow(row);
  QCoreApplication::processEvents();

  struct Click {
    std::int64_t row, column, x, y;
  };
  std::vector<Click> clicks;
  bool consume = true;
  list.CellClick = [&](Listbox&, std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y) {
    clicks.push_back({row, column, x, y});
    return consume;
  };
  auto* view = static_cast<QTableView*>(list.widget());
  EXPECT_EQ(view->columnWidth(0), 100);
  // "100,*" fixes the first column at 100 pixels and gives the rest of the viewport to the starred
  // column.
  EXPECT_EQ(view->columnWidth(1), view->viewport()->width() - 100);

  const QRect cell = view->visualRect(view->model()->index(1, 1));
  Press(view->viewport(), cell.topLeft() + QPoint(7, 3));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].row, 1);
  EXPECT_EQ(clicks[0].column, 1);
  EXPECT_EQ(clicks[0].x, 7);
  EXPECT_EQ(clicks[0].y, 3);
  EXPECT_EQ(list.SelCount(), 0);  // the handler kept the click

  consume = false;
  Press(view->viewport(), cell.center());
  EXPECT_TRUE(list.Selected(1));

  Press(view->viewport(), QPoint(5, view->viewport()->height() - 3));  // below the rows
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Widgets, ListboxTooLowForARowShowsNone) {
  TestWindow& window = MakeWindow();
  auto& list = window.AddControl<Listbox>("list");
  list.SetProperties({{"Width", std::int64_t{250}}, {"Height", std::int64_t{200}}});
  list.AddRow("row");
  EXPECT_TRUE(list.widget()->isVisible());
  // Heights of 5 or less hide the widget, while Height() still reports the value that was set and
  // the widget's own height never goes negative; setting 200 again shows it, and Visible() stays
  // true all along.
  for (int height : {-40, 0, 5}) {
    list.Height(height);
    EXPECT_EQ(list.Height(), height);
    EXPECT_FALSE(list.widget()->isVisible()) << height;
    EXPECT_GE(list.widget()->height(), 0);
  }
  list.Height(200);
  EXPECT_TRUE(list.widget()->isVisible());
  EXPECT_TRUE(list.Visible());
}

TEST_F(Widgets, DesignRecordsApplyInOrderAndRejectUnknownNames) {
  TestWindow& window = MakeWindow();
  auto& label = window.AddControl<Label>("Label1");
  // Properties apply in order, so the second Text wins; TextSize 14 becomes a 14-pixel font.
  label.SetProperties({{"Left", std::int64_t{20}}, {"Top", std::int64_t{12}}, {"Width", std::int64_t{560}},
                       {"Height", std::int64_t{20}}, {"Text", std::string("first")}, {"Text", std::string("second")},
                       {"TextSize", 14.0}, {"Italic", true}, {"TextColor", std::int64_t{0x6F7573}},
                       {"TextAlign", std::int64_t{1}}, {"LockRight", false}});
  EXPECT_EQ(label.Text(), "second");
  EXPECT_EQ(label.widget()->geometry(), QRect(20, 12, 560, 20));
  EXPECT_EQ(label.widget()->font().pixelSize(), 14);  // one design point per pixel
  EXPECT_TRUE(label.widget()->font().italic());
  EXPECT_EQ(label.widget()->palette().color(QPalette::WindowText), QColor(0x6F, 0x75, 0x73));

  // An inert name is taken without effect, and the properties after it still apply.
  window.SetProperties({{"Composite", true}, {"Title", std::string("Search Results")}});
  EXPECT_EQ(window.Title(), "Search Results");

  auto& line = window.AddControl<Line>("Line7");
  auto& field = window.AddControl<TextField>("TextField1");
  // Each case must throw invalid_argument: an unknown name, a value of the wrong type, a property
  // this class does not have, a name that is inert for some classes but not for TextField, the
  // spelling "Resizable" where the window expects "Resizeable", and a string where a number is
  // expected.
  const std::vector<std::function<void()>> faults = {
      [&] { label.SetProperties({{"Txet", std::string("typo")}}); },
      [&] { label.SetProperties({{"Text", std::int64_t{3}}}); },
      [&] { line.SetProperties({{"Caption", std::string("lines have none")}}); },
      [&] { field.SetProperties({{"Transparent", true}}); },  // inert for some classes, not for every one
      [&] { window.SetProperties({{"Resizable", true}}); },
      [&] { window.SetProperties({{"Width", std::string("wide")}}); },
  };
  for (std::size_t i = 0; i < faults.size(); ++i) {
    EXPECT_THROW(faults[i](), std::invalid_argument) << "case " << i;
  }
  // The error message must name the property that was rejected.
  try {
    label.SetProperties({{"Txet", std::string("typo")}});
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("Txet"), std::string::npos);
  }
}

TEST_F(Widgets, LineCoversItsPointsInWindowCoordinates) {
  TestWindow& window = MakeWindow();
  auto& line = window.AddControl<Line>("Line7");
  // The widget covers both end points, so Y from 146 to 171 is 26 pixels tall and one column wide
  // for BorderWidth 1. Width() is X2 minus X1, which is 0, and the bottom pixel at y=25 is drawn
  // in the line colour.
  line.SetProperties({{"X1", std::int64_t{300}}, {"Y1", std::int64_t{146}}, {"X2", std::int64_t{300}},
                      {"Y2", std::int64_t{171}}, {"BorderWidth", std::int64_t{1}}, {"LineColor", std::int64_t{0x6F7573}}});
  EXPECT_EQ(line.widget()->geometry(), QRect(300, 146, 1, 26));
  EXPECT_EQ(line.Width(), 0);
  QImage drawn = line.widget()->grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(0, 25)), QColor(0x6F, 0x75, 0x73));
}

// Building runs AddMenuHandlers, CreateControls and Layout in that order, then Open with the
// window already registered. A second Close raises nothing more, Close removes the window from the
// registry at once, and the widget is deleted only when events run. A new instance after that goes
// through all four steps again.
TEST_F(Widgets, WindowIsBuiltInOrderAndExistsOncePerClass) {
  TestWindow& first = ImplicitInstance<TestWindow>();
  EXPECT_EQ(first.events,
            (std::vector<std::string>{"AddMenuHandlers", "CreateControls", "Layout", "Open (found)"}));
  EXPECT_EQ(&ImplicitInstance<TestWindow>(), &first);
  EXPECT_EQ(Window::GetImplicitWindow(TestWindow::kClassName), &first);

  bool deleted = false;
  QObject::connect(first.widget(), &QObject::destroyed, [&deleted] { deleted = true; });
  first.Close();
  first.Close();
  EXPECT_EQ(first.events.back(), "Close");
  EXPECT_EQ(std::count(first.events.begin(), first.events.end(), "Close"), 1);
  EXPECT_EQ(Window::GetImplicitWindow(TestWindow::kClassName), nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(deleted);

  TestWindow& second = ImplicitInstance<TestWindow>();
  EXPECT_EQ(second.events.size(), 4u);
}

TEST_F(Widgets, ClosingByTheCloseBoxDiscardsTheWindow) {
  TestWindow& window = MakeWindow();
  // Closing the native widget, as the window's close box does, also removes the window from the
  // registry.
  window.widget()->close();
  EXPECT_FALSE(window.widget()->isVisible());
  EXPECT_EQ(Window::GetImplicitWindow(TestWindow::kClassName), nullptr);
}

// Width and Height are the content area, and the menu bar is added above it. Each setter raises
// Resizing on its own, so Width(800) reports 800x200 before the height changes. The bar is a local
// object, so it is taken off the window before it goes out of scope.
TEST_F(Widgets, WindowSizeIsTheContentAreaAndResizingIsReported) {
  MenuBar bar;
  bar.Append(std::make_unique<MenuItem>("FileMenu", "&File"));
  TestWindow& window = MakeWindow();
  window.SetMenuBar(&bar);
  window.events.clear();
  EXPECT_EQ(window.Width(), 300);
  EXPECT_EQ(window.Height(), 200);
  EXPECT_GT(window.widget()->height(), 200);  // the menu bar comes on top

  window.Width(800);
  window.Height(500);
  EXPECT_EQ(window.events, (std::vector<std::string>{"Resizing 800x200", "Resizing 800x500"}));
  EXPECT_EQ(window.contentWidget()->size(), QSize(800, 500));

  window.SetProperties({{"Resizeable", false}});
  // A window that is not resizeable has equal minimum and maximum sizes.
  EXPECT_EQ(window.widget()->minimumSize(), window.widget()->maximumSize());
  window.SetMenuBar(nullptr);
}

TEST_F(Widgets, ControlsBeyondTheContentAreaCannotBeSeen) {
  TestWindow& window = MakeWindow();
  window.SetProperties({{"Width", std::int64_t{566}}, {"Height", std::int64_t{479}}});
  auto& outside = window.AddControl<TextArea>("TextArea1");
  // The control starts at 597 by 504, wholly outside the 566 by 479 content area, so no part of it
  // is visible, while the field inside is visible.
  outside.SetProperties({{"Left", std::int64_t{597}}, {"Top", std::int64_t{504}}, {"Width", std::int64_t{489}},
                         {"Height", std::int64_t{451}}});
  auto& inside = window.AddControl<TextField>("TextField1");
  inside.SetProperties({{"Left", std::int64_t{30}}, {"Top", std::int64_t{46}}, {"Width", std::int64_t{399}},
                        {"Height", std::int64_t{22}}});
  EXPECT_TRUE(outside.widget()->visibleRegion().isEmpty());
  EXPECT_FALSE(inside.widget()->visibleRegion().isEmpty());
}

TEST_F(Widgets, TextAreaKeepsItsTextExactlyAndUpdatesTheWidgetLater) {
  TestWindow& window = MakeWindow();
  auto& area = window.AddControl<TextArea>("TextArea1");
  area.SetProperties({{"Width", std::int64_t{200}}, {"Height", std::int64_t{100}}});
  auto* edit = static_cast<QTextEdit*>(area.widget());

  // Text keeps its bytes exactly, CR LF and a lone CR included. The widget is filled only when the
  // event loop runs, and showing the text, with its line ends made plain, leaves Text unchanged;
  // text set in the widget directly becomes Text.
  area.Text("one\r\ntwo\r");
  area.Text(area.Text() + "\nthree\n");
  EXPECT_EQ(area.Text(), "one\r\ntwo\r\nthree\n");
  EXPECT_TRUE(edit->toPlainText().isEmpty());  // not yet
  QCoreApplication::processEvents();
  EXPECT_EQ(edit->toPlainText(), QString("one\ntwo\nthree\n"));
  EXPECT_EQ(area.Text(), "one\r\ntwo\r\nthree\n");  // showing it changed nothing

  edit->setPlainText("typed");
  EXPECT_EQ(area.Text(), "typed");
}

TEST_F(Widgets, MenuCommandRunsTheWindowsHandlerElseTheApplications) {
  Application application;
  MenuBar bar;
  auto* file = new MenuItem("FileMenu", "&File");
  bar.Append(file);
  for (const char* name : {"FileAbout", "FileExit"}) file->Append(std::make_unique<MenuItem>(name, name));
  file->Append(std::make_unique<MenuItem>("FileSeparator", "-"));
  // Child looks only at direct children, while _Lookup also searches inside submenus; a "-"
  // caption becomes a separator.
  EXPECT_EQ(bar.Child("FileMenu"), file);
  EXPECT_EQ(bar.Child("FileExit"), nullptr);
  EXPECT_EQ(bar._Lookup("FileExit"), &file->Item(1));

  std::vector<std::string> ran;
  application.AddMenuHandler("FileAbout", [&ran] { ran.push_back("app About"); return false; });
  application.AddMenuHandler("FileExit", [&ran] { ran.push_back("app Exit"); return false; });
  TestWindow& window = MakeWindow();
  window.AddMenuHandler("FileAbout", [&ran] { ran.push_back("window About"); return false; });
  window.SetMenuBar(&bar);

  auto* native = window.widget()->findChild<QMenuBar*>();
  ASSERT_NE(native, nullptr);
  ASSERT_EQ(native->actions().size(), 1);
  QMenu* fileMenu = native->actions()[0]->menu();
  ASSERT_NE(fileMenu, nullptr);
  ASSERT_EQ(fileMenu->actions().size(), 3);
  EXPECT_TRUE(fileMenu->actions()[2]->isSeparator());

  // About runs the window's handler, which takes precedence over the application's; Exit has no
  // window handler and falls back to the application's.
  fileMenu->actions()[0]->trigger();
  fileMenu->actions()[1]->trigger();
  EXPECT_EQ(ran, (std::vector<std::string>{"window About", "app Exit"}));
  window.SetMenuBar(nullptr);
}

TEST_F(Widgets, EditItemsWorkOnTheFocusedTextAndAreEnabledOnlyWhenTheyApply) {
  MenuBar bar;
  auto* edit = new MenuItem("EditMenu", "&Edit");
  bar.Append(edit);
  for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll", "EditOther"}) {
    edit->Append(std::make_unique<MenuItem>(name, name));
  }
  TestWindow& window = MakeWindow();
  window.SetMenuBar(&bar);
  auto& field = window.AddControl<TextField>("TextField1");
  field.SetProperties({{"Width", std::int64_t{200}}, {"Height", std::int64_t{22}}});
  field.SetFocus();
  QApplication::clipboard()->clear();

  // Lists the Edit items that MenuItemEnabled allows for the focused control. The clipboard was
  // cleared, so an empty field allows nothing, typed text allows Undo and Select All, and a
  // selection also allows Cut, Copy and Clear.
  auto enabled = [&] {
    std::string names;
    for (std::size_t i = 0; i < edit->Count(); ++i) {
      if (window.MenuItemEnabled(edit->Item(i))) names += edit->Item(i).Name + " ";
    }
    return names;
  };
  EXPECT_EQ(enabled(), "");
  static_cast<QLineEdit*>(field.widget())->insert("hello");
  EXPECT_EQ(enabled(), "EditUndo EditSelectAll ");
  window.DoMenuCommand("EditSelectAll");
  EXPECT_EQ(enabled(), "EditUndo EditCut EditCopy EditClear EditSelectAll ");
  window.DoMenuCommand("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), QString("hello"));
  window.DoMenuCommand("EditClear");
  EXPECT_EQ(field.Text(), "");
  window.DoMenuCommand("EditPaste");
  window.DoMenuCommand("EditPaste");
  EXPECT_EQ(field.Text(), "hellohello");

  // The native menu takes its states from the same rule as it opens.
  QMenu* menu = window.widget()->findChild<QMenuBar*>()->actions()[0]->menu();
  // Opening the native menu applies the same rule: Paste is on because the clipboard now holds
  // text, Copy is off because Clear left no selection, and EditOther has neither a handler nor a
  // standard command.
  emit menu->aboutToShow();
  EXPECT_TRUE(menu->actions()[3]->isEnabled());   // Paste
  EXPECT_FALSE(menu->actions()[2]->isEnabled());  // Copy: nothing selected
  EXPECT_FALSE(menu->actions()[6]->isEnabled());  // no handler, no standard command

  // Select All also selects every row of a list that allows several.
  auto& list = window.AddControl<Listbox>("Listbox1");
  list.SetProperties({{"Width", std::int64_t{200}}, {"Height", std::int64_t{100}}, {"SelectionType", std::int64_t{1}}});
  list.SetFocus();
  // A list that allows several selected rows offers only Select All, and only once it has rows.
  EXPECT_EQ(enabled(), "");
  for (const char* language : {"English", "Deutsch", "Fran\xC3\xA7" "ais"}) list.AddRow(language);
  QCoreApplication::processEvents();
  EXPECT_EQ(enabled(), "EditSelectAll ");
  window.DoMenuCommand("EditSelectAll");
  EXPECT_EQ(list.SelCount(), 3);
  window.SetMenuBar(nullptr);
}

// Every command reaches the widget: Cut, Paste and Undo change the text, Copy the clipboard, and
// Delete takes the selection only.
TEST_F(Widgets, EditCommandsWorkOnFieldsTextAreasAndSelectableLabels) {
  TestWindow& window = MakeWindow();
  auto& field = window.AddControl<TextField>("TextField1");
  auto& area = window.AddControl<TextArea>("TextArea1");
  for (Control* control : std::vector<Control*>{&field, &area}) {
    control->SetProperties({{"Width", std::int64_t{200}}, {"Height", std::int64_t{40}}});
  }
  auto* line = static_cast<QLineEdit*>(field.widget());
  auto* edit = static_cast<QTextEdit*>(area.widget());
  // Gives each kind of widget its own way to type, to select the first two characters and to read
  // the text, so the same command sequence runs on both QLineEdit and QTextEdit.
  struct Target {
    Control& control;
    std::function<void(const QString&)> type;
    std::function<void()> selectFirstTwo;
    std::function<std::string()> text;
  };
  const std::vector<Target> targets = {
      {field, [&](const QString& typed) { line->insert(typed); }, [&] { line->setSelection(0, 2); },
       [&] { return field.Text(); }},
      {area, [&](const QString& typed) { edit->insertPlainText(typed); },
       [&] {
         QTextCursor cursor(edit->document());
         cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
         edit->setTextCursor(cursor);
       },
       [&] { return area.Text(); }},
  };
  // Cut empties the text and fills the clipboard, Paste restores the text, and Undo takes the
  // paste back. The clipboard is then overwritten so Copy must replace it, and Clear removes only
  // the selected "ag", leaving "ain".
  for (const Target& target : targets) {
    SCOPED_TRACE(target.control.Name());
    target.control.SetFocus();
    target.type(QStringLiteral("hello"));
    window.DoMenuCommand("EditSelectAll");
    window.DoMenuCommand("EditCut");
    EXPECT_EQ(target.text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("hello"));
    window.DoMenuCommand("EditPaste");
    EXPECT_EQ(target.text(), "hello");
    window.DoMenuCommand("EditUndo");
    EXPECT_EQ(target.text(), "");
    target.type(QStringLiteral("again"));
    QApplication::clipboard()->setText(QStringLiteral("left alone"));
    window.DoMenuCommand("EditSelectAll");
    window.DoMenuCommand("EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("again"));
    target.selectFirstTwo();
    window.DoMenuCommand("EditClear");
    EXPECT_EQ(target.text(), "ain");
  }

  // A selectable label supports Copy of its selection: characters 0 to 4 of "example" give "exam".
  auto& label = window.AddControl<Label>("Label1");
  label.SetProperties({{"Width", std::int64_t{200}}, {"Height", std::int64_t{20}}, {"Text", std::string("example")},
                       {"Selectable", true}});
  label.SetFocus();
  static_cast<QLabel*>(label.widget())->setSelection(0, 4);
  window.DoMenuCommand("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), QString("exam"));
}

TEST_F(Widgets, DoEventsRunsTheLoopForTheTimeGiven) {
  Application application;
  bool ran = false;
  QTimer::singleShot(10, [&ran] { ran = true; });
  QElapsedTimer clock;
  clock.start();
  // DoEvents(60) keeps the loop running for the whole time and runs the 10 ms timer when it falls
  // due. 55 ms allows for timer slack, and the 2000 ms limit catches a wait that never ends.
  application.DoEvents(60);
  EXPECT_TRUE(ran);
  EXPECT_GE(clock.elapsed(), 55);
  EXPECT_LT(clock.elapsed(), 2000);
}

// Polls the shell as the connectivity probe does.
std::int64_t WaitFor(Shell& shell, int* polls = nullptr) {
  Application* application = Application::Instance();
  int count = 0;
  // Polls at least once, even for a process that has already ended, and counts each 5 ms slice; a
  // runner that reports running three times gives 4 polls.
  do {
    application->DoEvents(5);
    ++count;
  } while (shell.IsRunning());
  if (polls) *polls = count;
  return shell.ErrorCode();
}

TEST_F(Widgets, ShellReportsTheExitStatusOfARealCommand) {
  Application application;
  // Real processes through the shell; the test expects 127 for an unknown command, the status
  // POSIX shells use when a command is not found.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"sh -c 'exit 3'", 3},
      {"true", 0},
      {"no-such-command-quorvex", 127},
  };
  for (const auto& [command, status] : cases) {
    Shell shell;
    // Mode 2 is the only value this file accepts; 0, 1 and 3 throw in ShellUsesAReplacedRunner.
    shell.Mode(2);
    shell.Execute(command);
    EXPECT_EQ(WaitFor(shell), status) << command;
  }
}

// Reports running for the first pollsToRun calls and then stops. Because of the post-decrement,
// with 3 the checks see 3, 2 and 1 as running and 0 as ended. Each command line is recorded in the
// caller's vector.
class ScriptedRunner : public ProcessRunner {
 public:
  ScriptedRunner(int pollsToRun, int exitCode, std::vector<std::string>& commands)
      : pollsLeft_(pollsToRun), exitCode_(exitCode), commands_(commands) {}
  void Start(const std::string& commandLine) override { commands_.push_back(commandLine); }
  bool IsRunning() override { return pollsLeft_-- > 0; }
  int ExitCode() override { return exitCode_; }

 private:
  int pollsLeft_;
  int exitCode_;
  std::vector<std::string>& commands_;
};

TEST_F(Widgets, ShellUsesAReplacedRunner) {
  Application application;
  std::vector<std::string> commands;
  // The runner maker is replaced for this Shell and restored before the Mode checks, which need no
  // process.
  ProcessRunnerMaker previous = SetProcessRunnerForTesting(
      [&commands] { return std::make_unique<ScriptedRunner>(3, 1, commands); });
  Shell shell;
  shell.Mode(2);
  shell.Execute("ping -c 1 -W 5 192.0.2.1");
  int polls = 0;
  EXPECT_EQ(WaitFor(shell, &polls), 1);
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(commands, std::vector<std::string>{"ping -c 1 -W 5 192.0.2.1"});
  SetProcessRunnerForTesting(previous);
  for (std::int64_t mode : {0, 1, 3}) EXPECT_THROW(shell.Mode(mode), std::invalid_argument) << mode;
}

// An unknown name, bytes that are not an image and a missing path all give null, while a real 4 by
// 3 PNG loads with its size. The canvas draws the backdrop at its own size from the top-left
// corner, so pixel (3,2) is red and (5,5), outside the picture, is not.
TEST_F(Widgets, MissingOrUnreadablePicturesAreNone) {
  test_support::TempFolder folder;
  {
    std::ofstream(folder.File("broken.png"), std::ios::binary) << "not a picture";
  }
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(folder.File("logo.png"))));

  EXPECT_EQ(LoadPicture("no-such-picture.png"), nullptr);
  EXPECT_EQ(Picture::FromFile(folder.File("broken.png")), nullptr);
  EXPECT_EQ(Picture::FromFile(folder.File("missing.png")), nullptr);
  auto picture = Picture::FromFile(folder.File("logo.png"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 4);
  EXPECT_EQ(picture->Height(), 3);

  TestWindow& window = MakeWindow();
  auto& canvas = window.AddControl<Canvas>("Canvas1");
  canvas.SetProperties({{"Width", std::int64_t{10}}, {"Height", std::int64_t{10}}});
  canvas.Backdrop(picture);
  QImage drawn = canvas.widget()->grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(3, 2)), QColor(Qt::red));
  EXPECT_NE(QColor(drawn.pixel(5, 5)), QColor(Qt::red));  // drawn as it is, not scaled
}

TEST(SaveDialog, NameFilterFollowsTheFilterName) {
  FileType text;
  text.Name = "text/plain";
  text.Extensions = ".text;.txt;.vtt;.srt";
  static_cast<void>(static_cast<std::string>(text));
  // The filter name picks the label and patterns: the registered type's name lists all of its
  // extensions, "TEXT" gives only *.txt, and an empty filter allows all files.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text/plain", "Text files (*.text *.txt *.vtt *.srt)"},
      {"TEXT", "Text files (*.txt)"},
      {"", "All files (*)"},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(SaveDialogNameFilter(filter), expected) << filter;
}

// Event_Open shows a window, schedules Quit(4) on the event loop and then waits; Quit must end the
// process with code 4 from inside that wait, so exit(99) or exit(98) would mean it returned
// instead.
class QuittingApplication : public Application {
 public:
  void Event_Open() override {
    ImplicitInstance<TestWindow>().Show();
    QTimer::singleShot(0, [this] { Quit(4); });
    DoEvents(5000);
    std::exit(99);  // never reached: Quit does not return into the wait
  }
};

TEST(ApplicationDeathTest, QuitEndsTheProcessWithItsCodeFromInsideAWait) {
  // The "threadsafe" style runs the death test in a fresh run of the test program instead of
  // forking a process that already has Qt and other threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QuittingApplication application;
        application.Run();
        std::exit(98);
      },
      ::testing::ExitedWithCode(4), "");
}

// The area lies outside the 300 by 200 content area and does not have focus, so its text is not
// pushed to the widget even after events run. Once it is moved into view, a repaint brings the
// text in immediately.
TEST_F(Widgets, TextAreaOffTheWindowCatchesUpOnlyWhenItCanBeSeen) {
  TestWindow& window = MakeWindow();
  window.AddControl<TextField>("TextField1").SetFocus();
  auto& area = window.AddControl<TextArea>("TextArea1");
  area.SetProperties({{"Left", std::int64_t{400}}, {"Top", std::int64_t{300}}, {"Width", std::int64_t{200}},
                      {"Height", std::int64_t{100}}});
  auto* edit = static_cast<QTextEdit*>(area.widget());

  area.Text("a long working text");
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->toPlainText().isEmpty()) << "no one can see it: not laid out";

  area.Left(10);
  area.Top(10);
  edit->repaint();
  EXPECT_EQ(edit->toPlainText(), QString("a long working text"));
}

}  // namespace
