// The main window as start-up builds it: its design, every control's design values in creation
// order, the focus order, and the working controls kept out of sight.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRect>
#include <QTableView>
#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/main_menu_bar.h"
#include "main_window/logo_pictures.h"
#include "main_window/window1.h"
#include "support/gui/app_with_menu_bar.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"

namespace {

constexpr std::int64_t kBlack = 0x000000;
constexpr std::int64_t kGrey = 0x6F7573;

class MainWindowLayout : public ::testing::Test {
 protected:
  test_support::AppWithMenuBar app;
  test_support::RecordingDesktop desktop;
  test_support::ScriptedPing ping;
  class Window1& window = ::Window1();
};

std::string KindOf(const Control& control) {
  if (dynamic_cast<const Label*>(&control)) return "Label";
  if (dynamic_cast<const TextField*>(&control)) return "TextField";
  if (dynamic_cast<const TextArea*>(&control)) return "TextArea";
  if (dynamic_cast<const PushButton*>(&control)) return "PushButton";
  if (dynamic_cast<const CheckBox*>(&control)) return "CheckBox";
  if (dynamic_cast<const RadioButton*>(&control)) return "RadioButton";
  if (dynamic_cast<const Listbox*>(&control)) return "Listbox";
  if (dynamic_cast<const Canvas*>(&control)) return "Canvas";
  if (dynamic_cast<const Line*>(&control)) return "Line";
  return "?";
}

std::string TextOf(const Control& control) {
  if (auto* label = dynamic_cast<const Label*>(&control)) return label->Text();
  if (auto* field = dynamic_cast<const TextField*>(&control)) return field->Text();
  if (auto* area = dynamic_cast<const TextArea*>(&control)) return area->Text();
  if (auto* button = dynamic_cast<const PushButton*>(&control)) return button->Caption();
  if (auto* box = dynamic_cast<const CheckBox*>(&control)) return box->Caption();
  if (auto* radio = dynamic_cast<const RadioButton*>(&control)) return radio->Caption();
  return "";
}

std::optional<bool> ValueOf(const Control& control) {
  if (auto* box = dynamic_cast<const CheckBox*>(&control)) return box->Value();
  if (auto* radio = dynamic_cast<const RadioButton*>(&control)) return radio->Value();
  return std::nullopt;
}

struct ControlDesign {
  const char* name;
  const char* kind;
  int left, top, width, height;
  std::string text;
  bool enabled = true;
  std::optional<bool> value = std::nullopt;  // boxes and radio buttons
  double size = 0;
  bool italic = false;
  std::optional<std::int64_t> colour = std::nullopt;  // labels
  bool selectable = false;                            // labels
};

const std::string kSampleAddress = "example: https://www.youtube.com/watch?v=";

TEST_F(MainWindowLayout, EveryControlHasItsDesignValuesInCreationOrder) {
  const std::vector<ControlDesign> table = {
      {"Label1", "Label", 30, 103, 280, 20, "2. Choose an available language:", true, {}, 14, false, kBlack},
      {"Label2", "Label", 30, 20, 305, 23, "1. Paste in YouTube URL and click Search:", true, {}, 14, false, kBlack},
      {"TextField1", "TextField", 30, 46, 399, 22, ""},
      {"PushButton2", "PushButton", 441, 43, 89, 31, "Search"},
      {"XMLList", "Listbox", 30, 558, 934, 272, ""},
      {"TextArea1", "TextArea", 597, 504, 489, 451, ""},
      {"Listbox1", "Listbox", 30, 129, 250, 226, ""},
      {"Label4", "Label", 30, 71, 401, 28, "(sample address)", true, {}, 12, true, kGrey, true},
      {"Label6", "Label", 291, 23, 198, 20, "(requires internet connection)", true, {}, 12, true, kGrey, true},
      {"searchField", "TextField", 30, 394, 250, 22, ""},
      {"PushButton3", "PushButton", 30, 426, 135, 31, "Word Search"},
      {"Label7", "Label", 30, 372, 218, 20, "Search for a word or phrase in this video:", true, {}, 0, false, kGrey},
      {"PushButton1", "PushButton", 295, 426, 228, 31, "Download"},
      {"Label8", "Label", 294, 108, 236, 20, "3. Choose type of file to download:", true, {}, 14, false, kBlack},
      {"Canvas1", "Canvas", 356, 284, 100, 100, ""},
      {"openBox", "CheckBox", 320, 398, 199, 20, "Open File(s) After Saving", true, true},
      {"timecodeBox", "CheckBox", 355, 255, 148, 20, "Include Timecode", false, false},
      {"paragraphBox", "CheckBox", 333, 206, 141, 20, "Paragraph Form", false, false},
      {"lineBox", "CheckBox", 333, 232, 199, 20, "Line-by-line", false, false},
      {"TextBox", "RadioButton", 312, 183, 199, 20, "Text Transcript", true, false},
      {"SRTBox", "RadioButton", 312, 136, 100, 20, "SRT File", true, false},
      {"WebVTTBox", "RadioButton", 312, 160, 202, 20, "WebVTT File", true, false},
  };
  struct LineDesign {
    const char* name;
    int x1, y1, x2, y2;
  };
  const std::vector<LineDesign> lines = {
      {"Line7", 300, 146, 300, 171},  {"Line9", 320, 205, 320, 239}, {"Line4", 300, 169, 300, 194},
      {"Line8", 300, 195, 309, 195},  {"Line6", 300, 171, 309, 171}, {"Line5", 300, 146, 309, 146},
      {"Line3", 320, 240, 329, 240},  {"Line2", 320, 216, 329, 216}, {"Line10", 341, 251, 341, 264},
      {"Line11", 341, 265, 350, 265},
  };

  std::vector<std::string> expectedOrder, order;
  for (const auto& design : table) expectedOrder.push_back(design.name);
  for (const auto& line : lines) expectedOrder.push_back(line.name);
  for (const auto& control : window.Controls()) order.push_back(control->Name());
  EXPECT_EQ(order, expectedOrder);

  for (const ControlDesign& design : table) {
    SCOPED_TRACE(design.name);
    const Control& control = window.ControlByName<Control>(design.name);
    EXPECT_EQ(KindOf(control), design.kind);
    EXPECT_EQ(QRect(control.Left(), control.Top(), control.Width(), control.Height()),
              QRect(design.left, design.top, design.width, design.height));
    if (design.name == std::string("Label4")) {
      // "example: " and a watch address with an 11-character identifier.
      const std::string text = TextOf(control);
      ASSERT_EQ(text.substr(0, kSampleAddress.size()), kSampleAddress);
      EXPECT_EQ(text.size(), kSampleAddress.size() + 11);
      EXPECT_EQ(text.find_first_of(" &#", kSampleAddress.size()), std::string::npos);
    } else {
      EXPECT_EQ(TextOf(control), design.text);
    }
    EXPECT_EQ(control.TextFont(), "System");
    EXPECT_EQ(control.TextSize(), design.size);
    EXPECT_EQ(control.Italic(), design.italic);
    EXPECT_FALSE(control.Bold());
    EXPECT_EQ(control.Enabled(), design.enabled);
    EXPECT_TRUE(control.Visible());
    EXPECT_EQ(ValueOf(control), design.value);
    if (auto* label = dynamic_cast<const Label*>(&control)) {
      EXPECT_EQ(label->TextColor(), design.colour);
      EXPECT_EQ(label->Selectable(), design.selectable);
    }
  }
  for (const LineDesign& design : lines) {
    SCOPED_TRACE(design.name);
    const Line& line = window.ControlByName<Line>(design.name);
    EXPECT_EQ(std::vector<int>({line.X1(), line.Y1(), line.X2(), line.Y2()}),
              std::vector<int>({design.x1, design.y1, design.x2, design.y2}));
    EXPECT_EQ(line.LineColor(), kGrey);
    EXPECT_EQ(line.BorderWidth(), 1);
    EXPECT_TRUE(line.Visible());
  }

  for (const char* name : {"PushButton2", "PushButton3", "PushButton1"}) {
    EXPECT_TRUE(window.ControlByName<PushButton>(name).Default()) << name;
    EXPECT_FALSE(window.ControlByName<PushButton>(name).Cancel()) << name;
  }
  EXPECT_EQ(window.Listbox1().ColumnCount(), 2);
  EXPECT_EQ(window.Listbox1().SelectionType(), 1);
  EXPECT_FALSE(window.Listbox1().HasHeading());
  EXPECT_EQ(window.Listbox1().ListCount(), 0);
  EXPECT_EQ(window.XMLList().ColumnCount(), 1);
  EXPECT_EQ(window.XMLList().SelectionType(), 0);
  EXPECT_EQ(window.XMLList().ListCount(), 0);
  EXPECT_EQ(window.Canvas1().Backdrop(), Quorvex100());
}

TEST_F(MainWindowLayout, WindowIsAFixedSizeTitledWindowWithTheSharedMenuBarShownAsItOpens) {
  EXPECT_EQ(window.Title(), "Quorvex for YouTube");
  EXPECT_EQ(window.Width(), 566);
  EXPECT_EQ(window.Height(), 479);
  EXPECT_FALSE(window.Resizeable());
  EXPECT_EQ(window.MenuBar(), &MainMenuBar());
  EXPECT_TRUE(window.MenuBarVisible());
  EXPECT_TRUE(window.Visible());

  // The user cannot drag it to another size.
  EXPECT_EQ(window.widget()->minimumSize(), window.widget()->maximumSize());
}

// Tab passes over the working controls (tests/main_window_keyboard.cpp), but they keep their places.
// The two selectable labels take the focus only from a click, to copy their text.
TEST_F(MainWindowLayout, FocusFollowsTheDesignedOrderIncludingTheWorkingControls) {
  std::map<const QWidget*, std::string> names;
  for (const auto& control : window.Controls()) {
    if (!dynamic_cast<const Label*>(control.get())) names[control->widget()] = control->Name();
  }
  std::vector<std::string> order;
  const QWidget* start = window.TextField1().widget();
  for (const QWidget* widget = start; order.size() < names.size(); widget = widget->nextInFocusChain()) {
    if (widget->focusPolicy() != Qt::NoFocus && names.count(widget)) order.push_back(names[widget]);
    if (widget->nextInFocusChain() == start) break;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"TextField1", "PushButton2", "XMLList", "TextArea1", "Listbox1",
                                             "searchField", "PushButton3", "PushButton1", "openBox", "timecodeBox",
                                             "paragraphBox", "lineBox", "TextBox", "SRTBox", "WebVTTBox"}));
}

TEST_F(MainWindowLayout, WorkingControlsStayOutOfSightWhateverTheyHold) {
  std::string longText;
  for (int line = 0; line < 2000; ++line) longText += "caption text " + std::to_string(line) + "\n";
  window.TextArea1().Text(longText);
  for (int row = 0; row < 500; ++row) window.XMLList().AddRow("<track id=\"" + std::to_string(row) + "\"/>");
  QCoreApplication::processEvents();

  const QRect area(0, 0, 566, 479);
  ASSERT_EQ(window.contentWidget()->size(), area.size());
  for (const Control* control : std::vector<const Control*>{&window.TextArea1(), &window.XMLList()}) {
    EXPECT_FALSE(control->widget()->geometry().intersects(area)) << control->Name();
  }
  window.TextArea1().Text("");
  window.XMLList().DeleteAllRows();
}

TEST_F(MainWindowLayout, LanguageNamesSpanTheListAndCodesTakeNoRoom) {
  window.Listbox1().AddRow("English (auto-generated)");
  window.Listbox1().Cell(0, 1, "en");
  QCoreApplication::processEvents();

  auto* view = qobject_cast<QTableView*>(window.Listbox1().widget());
  ASSERT_NE(view, nullptr);
  EXPECT_GE(view->horizontalHeader()->sectionSize(0), view->viewport()->width());
  EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 0);
  EXPECT_EQ(window.Listbox1().Cell(0, 1), "en");
  window.Listbox1().DeleteAllRows();
}

// A user's drag with the mouse across the whole of a widget, left to right. The press gives the
// widget the focus as a real click does, when its focus policy takes clicks.
void DragAcross(QWidget* target) {
  if (target->focusPolicy() & Qt::ClickFocus) target->setFocus(Qt::MouseFocusReason);
  const QPoint from(1, target->height() / 2), to(target->width() - 1, target->height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, target->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

TEST_F(MainWindowLayout, OnlyTheExampleAndTheConnectionNoteCanBeSelectedAndCopied) {
  for (const char* name : {"Label1", "Label2", "Label4", "Label6", "Label7", "Label8"}) {
    SCOPED_TRACE(name);
    window.TextField1().SetFocus();
    const Label& label = window.ControlByName<Label>(name);
    const bool copyable = name == std::string("Label4") || name == std::string("Label6");
    QApplication::clipboard()->setText(QStringLiteral("left alone"));
    DragAcross(label.widget());
    window.DoMenuCommand("EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), copyable ? label.Text() : "left alone");
  }
}

TEST_F(MainWindowLayout, TheAccessorReturnsTheOneWindowAndBuildsItsControlsOnce) {
  const std::size_t controls = window.Controls().size();
  const std::size_t probes = ping.commands.size();
  EXPECT_EQ(&::Window1(), &window);
  EXPECT_EQ(&::Window1(), &window);
  EXPECT_EQ(window.Controls().size(), controls);
  EXPECT_EQ(ping.commands.size(), probes) << "an open window is not opened again";
}

}  // namespace
