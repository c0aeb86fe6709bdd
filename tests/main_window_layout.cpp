// The main window as start-up builds it: its design, what every control shows, every control in
// sight and none covering another, the focus order, and the working controls kept out of sight.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_menu_bar.h"
#include "main_window/logo_pictures.h"
#include "main_window/window1.h"
#include "support/gui/app_with_menu_bar.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"

namespace {

// Colour values that label text colours and line colours are compared against.
constexpr std::int64_t kBlack = 0x000000;
constexpr std::int64_t kGrey = 0x6F7573;

// Members are built in the order declared, so the application, desktop and ping exist before
// ::Window1() is called; window binds to the one window the accessor returns, as the last test
// checks.
class MainWindowLayout : public ::testing::Test {
 protected:
  test_support::AppWithMenuBar app;
  test_support::RecordingDesktop desktop;
  test_support::ScriptedPing ping;
  class Window1& window = ::Window1();
};

// Names the control's kind by trying each class in turn; any other class gives "?", which matches
// no row of the design table.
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

// Labels and fields give their text, buttons and boxes their caption; list boxes, canvases and
// lines give "", so their design rows expect "".
std::string TextOf(const Control& control) {
  if (auto* label = dynamic_cast<const Label*>(&control)) return label->Text();
  if (auto* field = dynamic_cast<const TextField*>(&control)) return field->Text();
  if (auto* area = dynamic_cast<const TextArea*>(&control)) return area->Text();
  if (auto* button = dynamic_cast<const PushButton*>(&control)) return button->Caption();
  if (auto* box = dynamic_cast<const CheckBox*>(&control)) return box->Caption();
  if (auto* radio = dynamic_cast<const RadioButton*>(&control)) return radio->Caption();
  return "";
}

// Only boxes and radio buttons have an on/off value; for any other control nullopt matches the
// default of ControlDesign::value.
std::optional<bool> ValueOf(const Control& control) {
  if (auto* box = dynamic_cast<const CheckBox*>(&control)) return box->Value();
  if (auto* radio = dynamic_cast<const RadioButton*>(&control)) return radio->Value();
  return std::nullopt;
}

// The controls that hold the working text out of the user's sight.
const std::set<std::string> kWorkingControls = {"TextArea1", "XMLList"};

// One row of the design table; the defaults describe an enabled control with no value, size 0,
// upright, no colour, not selectable, so a row spells out fields only up to the last one that
// differs.
struct ControlDesign {
  const char* name;
  const char* kind;
  std::string text;
  bool enabled = true;
  std::optional<bool> value = std::nullopt;  // boxes and radio buttons
  double size = 0;
  bool italic = false;
  std::optional<std::int64_t> colour = std::nullopt;  // labels
  bool selectable = false;                            // labels
};

// Label4 shows this prefix followed by an identifier whose characters are not checked one by one.
const std::string kSampleAddress = "example: https://www.youtube.com/watch?v=";

TEST_F(MainWindowLayout, EveryControlShowsItsDesignTextAndLook) {
  // Rows are looked up by name, so their order here does not matter.
  const std::vector<ControlDesign> table = {
      {"Label1", "Label", "2. Choose an available language:", true, {}, 14, false, kBlack},
      {"Label2", "Label", "1. Paste in YouTube URL and click Search:", true, {}, 14, false, kBlack},
      {"TextField1", "TextField", ""},
      {"PushButton2", "PushButton", "Search"},
      {"XMLList", "Listbox", ""},
      {"TextArea1", "TextArea", ""},
      {"Listbox1", "Listbox", ""},
      {"Label4", "Label", "(sample address)", true, {}, 12, true, kGrey, true},
      {"Label6", "Label", "(requires internet connection)", true, {}, 12, true, kGrey, true},
      {"searchField", "TextField", ""},
      {"PushButton3", "PushButton", "Word Search"},
      {"Label7", "Label", "Search for a word or phrase in this video:", true, {}, 0, false, kGrey},
      {"PushButton1", "PushButton", "Download"},
      {"Label8", "Label", "3. Choose type of file to download:", true, {}, 14, false, kBlack},
      {"Canvas1", "Canvas", ""},
      {"openBox", "CheckBox", "Open File(s) After Saving", true, true},
      {"timecodeBox", "CheckBox", "Include Timecode", false, false},
      {"paragraphBox", "CheckBox", "Paragraph Form", false, false},
      {"lineBox", "CheckBox", "Line-by-line", false, false},
      {"TextBox", "RadioButton", "Text Transcript", true, false},
      {"SRTBox", "RadioButton", "SRT File", true, false},
      {"WebVTTBox", "RadioButton", "WebVTT File", true, false},
  };
  for (const ControlDesign& design : table) {
    SCOPED_TRACE(design.name);
    const Control& control = window.ControlByName<Control>(design.name);
    EXPECT_EQ(KindOf(control), design.kind);
    // Label4's identifier is checked by shape: exactly 11 characters after the prefix and no
    // blank, ampersand or hash among them.
    if (design.name == std::string("Label4")) {
      // "example: " and a watch address with an 11-character identifier.
      const std::string text = TextOf(control);
      ASSERT_EQ(text.substr(0, kSampleAddress.size()), kSampleAddress);
      EXPECT_EQ(text.size(), kSampleAddress.size() + 11);
      EXPECT_EQ(text.find_first_of(" &#", kSampleAddress.size()), std::string::npos);
    } else {
      EXPECT_EQ(TextOf(control), design.text);
    }
    // Font, boldness and visibility are the same for every designed control, so they are not in
    // the table.
    EXPECT_EQ(control.TextFont(), "System");
    EXPECT_EQ(control.TextSize(), design.size);
    EXPECT_EQ(control.Italic(), design.italic);
    EXPECT_FALSE(control.Bold());
    EXPECT_EQ(control.Enabled(), design.enabled);
    EXPECT_TRUE(control.Visible());
    EXPECT_EQ(ValueOf(control), design.value);
    // Colour and selectability are checked only for labels; other rows leave them at their
    // defaults unchecked.
    if (auto* label = dynamic_cast<const Label*>(&control)) {
      EXPECT_EQ(label->TextColor(), design.colour);
      EXPECT_EQ(label->Selectable(), design.selectable);
    }
  }
  // The thin grey lines that join the output forms to their options.
  for (const char* name :
       {"Line2", "Line3", "Line4", "Line5", "Line6", "Line7", "Line8", "Line9", "Line10", "Line11"}) {
    SCOPED_TRACE(name);
    const Line& line = window.ControlByName<Line>(name);
    EXPECT_EQ(line.LineColor(), kGrey);
    EXPECT_EQ(line.BorderWidth(), 1);
    EXPECT_TRUE(line.Visible());
  }

  // All three buttons are default buttons, which lets Return in either field press its button.
  for (const char* name : {"PushButton2", "PushButton3", "PushButton1"}) {
    EXPECT_TRUE(window.ControlByName<PushButton>(name).Default()) << name;
    EXPECT_FALSE(window.ControlByName<PushButton>(name).Cancel()) << name;
  }
  // Listbox1 holds a language name in column 0 and its code in column 1; it starts empty, as does
  // the working list.
  EXPECT_EQ(window.Listbox1().ColumnCount(), 2);
  EXPECT_EQ(window.Listbox1().SelectionType(), 1);
  EXPECT_FALSE(window.Listbox1().HasHeading());
  EXPECT_EQ(window.Listbox1().ListCount(), 0);
  EXPECT_EQ(window.XMLList().ColumnCount(), 1);
  EXPECT_EQ(window.XMLList().SelectionType(), 0);
  EXPECT_EQ(window.XMLList().ListCount(), 0);
  EXPECT_EQ(window.Canvas1().Backdrop(), Quorvex100());
}

TEST_F(MainWindowLayout, EveryControlTheUserSeesLiesWhollyInsideTheWindow) {
  // contains() needs the whole geometry inside the content area, edges included.
  const QRect area = window.contentWidget()->rect();
  for (const auto& control : window.Controls()) {
    // The working controls are placed outside the window; the test at the end checks they stay
    // there.
    if (kWorkingControls.count(control->Name())) continue;  // out of sight on purpose: see below
    EXPECT_TRUE(area.contains(control->widget()->geometry())) << control->Name();
  }
}

// What a control shows, on its window's content area: a label its text where the text is drawn
// (a transparent label shows what lies below around it), a box its mark and caption, any other
// control all of itself.
QRect Shown(const Control& control) {
  // For a label, the text's bounding rectangle from its own alignment and wrapping, clipped to the
  // label and moved into parent coordinates: a label at (10, 20) whose text sits at (0, 4) sized
  // 50×12 shows (10, 24) sized 50×12.
  const QWidget* widget = control.widget();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    return text.intersected(label->rect()).translated(label->pos());
  }
  // For a box, the style's mark rectangle joined with the caption's text rectangle, so blank space
  // right of the caption is not counted as shown.
  const bool check = qobject_cast<const QCheckBox*>(widget), radio = qobject_cast<const QRadioButton*>(widget);
  if (check || radio) {
    const auto* box = static_cast<const QAbstractButton*>(widget);
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QStyle* style = box->style();
    const QRect mark =
        style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect contents =
        style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
    const QRect caption = box->fontMetrics().boundingRect(contents, Qt::AlignLeft | Qt::AlignVCenter, box->text());
    return mark.united(caption).intersected(box->rect()).translated(box->pos());
  }
  // Any other control shows its whole geometry, already in parent coordinates.
  return widget->geometry();
}

// What a control hides of the controls below it: an opaque label all of its area.
QRect Hides(const Control& control) {
  // A transparent label, or any control that is not a label, hides only what it shows itself.
  const auto* label = dynamic_cast<const Label*>(&control);
  return label && !label->Transparent() ? control.widget()->geometry() : Shown(control);
}

TEST_F(MainWindowLayout, NoControlCoversWhatAnotherShows) {
  // Where the design lays an opaque label over the end of another label's text: the two labels,
  // why, and the end of the text it may hide.
  struct KnownOverlap {
    std::string covered, cover, mayHide;
  };
  // Each overlap the design allows, named by covered and covering label; any other overlap fails
  // the test.
  const KnownOverlap known[] = {
      // The connection note stands right after step 1 and is drawn over its colon (and, with
      // some fonts, the edge of the letter before it); the words stay whole.
      {"Label2", "Label6", "h:"},
  };
  // Only visible controls the user can see take part.
  std::vector<const Control*> stacked;  // bottom first, as the window draws them
  for (const auto& control : window.Controls()) {
    if (control->Visible() && !kWorkingControls.count(control->Name())) stacked.push_back(control.get());
  }
  // The order of the content widget's children is the order they are drawn in, later ones on top.
  const QObjectList& drawingOrder = window.contentWidget()->children();
  std::sort(stacked.begin(), stacked.end(), [&](const Control* a, const Control* b) {
    return drawingOrder.indexOf(a->widget()) < drawingOrder.indexOf(b->widget());
  });
  // Each pair is compared once, the lower control as the one shown and the higher as the one that
  // may cover it.
  for (std::size_t below = 0; below < stacked.size(); ++below) {
    for (std::size_t above = below + 1; above < stacked.size(); ++above) {
      const Control& shown = *stacked[below];
      const Control& cover = *stacked[above];
      // The connecting lines meet one another by design.
      if (dynamic_cast<const Line*>(&shown) && dynamic_cast<const Line*>(&cover)) continue;
      // The part of the lower control's shown area that the upper one hides; empty means no
      // overlap.
      const QRect hidden = Shown(shown).intersected(Hides(cover));
      if (hidden.isEmpty()) continue;
      const auto overlap = std::find_if(std::begin(known), std::end(known), [&](const KnownOverlap& k) {
        return k.covered == shown.Name() && k.cover == cover.Name();
      });
      // An unlisted overlap is reported and the loop goes on, so one run names every overlap.
      if (overlap == std::end(known)) {
        ADD_FAILURE() << cover.Name() << " covers part of " << shown.Name();
        continue;
      }
      // The listed covers are all labels, and each must be opaque, so the covered text is hidden
      // rather than drawn through.
      EXPECT_FALSE(static_cast<const Label&>(cover).Transparent()) << cover.Name() << " must hide what it covers";
      // The hidden part must end where the covered text ends and be no wider than mayHide in the
      // covered label's font; for "h:" that is the colon and the letter before it.
      EXPECT_EQ(hidden.right(), Shown(shown).right()) << cover.Name() << " may hide only the end of " << shown.Name();
      EXPECT_LE(hidden.width(),
                shown.widget()->fontMetrics().horizontalAdvance(QString::fromStdString(overlap->mayHide)))
          << cover.Name() << " hides more of " << shown.Name() << " than \"" << overlap->mayHide << "\"";
    }
  }
}

// 566×479 is also the content size the working-controls test measures against.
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
  // Labels are left out: the selectable ones take the focus only from a click, as the comment
  // above says.
  std::map<const QWidget*, std::string> names;
  for (const auto& control : window.Controls()) {
    if (!dynamic_cast<const Label*>(control.get())) names[control->widget()] = control->Name();
  }
  std::vector<std::string> order;
  const QWidget* start = window.TextField1().widget();
  // The walk follows the focus chain from the address field, counting controls that take the
  // focus; a named control that never takes it would keep order short forever, so the break ends
  // the walk after one full round.
  for (const QWidget* widget = start; order.size() < names.size(); widget = widget->nextInFocusChain()) {
    if (widget->focusPolicy() != Qt::NoFocus && names.count(widget)) order.push_back(names[widget]);
    if (widget->nextInFocusChain() == start) break;
  }
  // Unlike the Tab order in the keyboard tests, this chain includes the working list and working
  // text area in their places.
  EXPECT_EQ(order, (std::vector<std::string>{"TextField1", "PushButton2", "XMLList", "TextArea1", "Listbox1",
                                             "searchField", "PushButton3", "PushButton1", "openBox", "timecodeBox",
                                             "paragraphBox", "lineBox", "TextBox", "SRTBox", "WebVTTBox"}));
}

TEST_F(MainWindowLayout, WorkingControlsStayOutOfSightWhateverTheyHold) {
  std::string longText;
  // 2000 text lines and 500 rows check that growing contents do not pull the working controls into
  // view.
  for (int line = 0; line < 2000; ++line) longText += "caption text " + std::to_string(line) + "\n";
  window.TextArea1().Text(longText);
  for (int row = 0; row < 500; ++row) window.XMLList().AddRow("<track id=\"" + std::to_string(row) + "\"/>");
  // Lets pending layout and geometry updates run before the geometry is measured.
  QCoreApplication::processEvents();

  // The content size is asserted first so that staying outside this rectangle means staying
  // outside everything the user sees.
  const QRect area(0, 0, 566, 479);
  ASSERT_EQ(window.contentWidget()->size(), area.size());
  for (const std::string& name : kWorkingControls) {
    EXPECT_FALSE(window.ControlByName<Control>(name).widget()->geometry().intersects(area)) << name;
  }
  // The working controls are emptied again once the checks are done.
  window.TextArea1().Text("");
  window.XMLList().DeleteAllRows();
}

TEST_F(MainWindowLayout, LanguageNamesSpanTheListAndCodesTakeNoRoom) {
  // AddRow fills column 0 with the name; Cell then sets the code in column 1 of that row.
  window.Listbox1().AddRow("English (auto-generated)");
  window.Listbox1().Cell(0, 1, "en");
  QCoreApplication::processEvents();

  auto* view = qobject_cast<QTableView*>(window.Listbox1().widget());
  ASSERT_NE(view, nullptr);
  // The name column is at least as wide as the visible list and the code column has no width, yet
  // the code can still be read back.
  EXPECT_GE(view->horizontalHeader()->sectionSize(0), view->viewport()->width());
  EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 0);
  EXPECT_EQ(window.Listbox1().Cell(0, 1), "en");
  window.Listbox1().DeleteAllRows();
}

// A user's drag with the mouse across the whole of a widget, left to right. The press gives the
// widget the focus as a real click does, when its focus policy takes clicks.
void DragAcross(QWidget* target) {
  // Only a widget whose focus policy includes click focus takes the focus, as a real press would
  // give it.
  if (target->focusPolicy() & Qt::ClickFocus) target->setFocus(Qt::MouseFocusReason);
  // From x = 1 to one short of the width, at half the height: a 200×20 label is dragged from (1,
  // 10) to (199, 10).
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
    // Each round starts from the address field and a known clipboard text, so the clipboard
    // changes only if the drag gave the label the focus and a selection to copy.
    window.TextField1().SetFocus();
    const Label& label = window.ControlByName<Label>(name);
    const bool copyable = name == std::string("Label4") || name == std::string("Label6");
    QApplication::clipboard()->setText(QStringLiteral("left alone"));
    DragAcross(label.widget());
    window.DoMenuCommand("EditCopy");
    // The drag spans nearly the whole label, so a copyable label's whole text lands on the
    // clipboard.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), copyable ? label.Text() : "left alone");
  }
}

TEST_F(MainWindowLayout, TheAccessorReturnsTheOneWindowAndBuildsItsControlsOnce) {
  // Counts are taken before the accessor is called again, so any added control or ping command
  // would show.
  const std::size_t controls = window.Controls().size();
  const std::size_t probes = ping.commands.size();
  EXPECT_EQ(&::Window1(), &window);
  EXPECT_EQ(&::Window1(), &window);
  EXPECT_EQ(window.Controls().size(), controls);
  EXPECT_EQ(ping.commands.size(), probes) << "an open window is not opened again";
}

}  // namespace
