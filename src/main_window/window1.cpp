/*
 * Builds the main window. Layout gives it the application's menu bar and a fixed, initially hidden
 * frame. CreateControls adds every control by name, and each control's properties are the sum of a
 * Placed record, usually a Font record and a design record. Each control with an event gets a
 * closure on this window that calls the matching member handler. The name passed to AddControl is
 * the string the accessors in window1.h look up, so renaming a control means changing both
 * strings.
 */
#include "main_window/window1.h"

#include <cstdint>
#include <string>

#include "captions/gui/app.h"
#include "captions/hosts.h"
#include "main_window/logo_pictures.h"
#include "word_search/gui/word_search.h"

namespace {

// The colour of the three numbered step headings (Label1, Label2, Label8); every other label is
// kGrey.
constexpr std::int64_t kBlack = 0x000000;
// The secondary texts and the connector lines.
constexpr std::int64_t kGrey = 0x6F7573;

// Shared by TextField1 and searchField: both start empty, bordered and editable, with LimitText 0,
// no mask, no cue text and spell checking off.
DesignRecord FieldDesign() {
  return {{"Text", ""},        {"HasBorder", true},
          {"ReadOnly", false}, {"CueText", ""},
          {"Mask", ""},        {"LimitText", std::int64_t{0}},
          {"Password", false}, {"AutomaticallyCheckSpelling", false}};
}

// Every button made with this carries Default true, so no single button can take Return for the
// window; TextField1_KeyDown and searchField_KeyDown forward Return to PushButton2 and PushButton3
// instead.
DesignRecord ButtonDesign(const std::string& caption) {
  return {{"Caption", caption}, {"Default", true}, {"Cancel", false}};
}

// Used for check boxes and radio buttons alike. With the values passed below, only openBox starts
// checked; paragraphBox, lineBox and timecodeBox start unchecked and disabled until TextBox_Action
// enables them, while the three form radio buttons start unchecked but enabled.
DesignRecord BoxDesign(const std::string& caption, bool value, bool enabled) {
  return {{"Caption", caption}, {"Value", value}, {"Enabled", enabled}};
}

// Every connector line is grey, one wide, locked left and top, and visible at first. Equal X
// values give a vertical stroke and equal Y values a horizontal tick; for example Line5 runs from
// (300,146) to (309,146), nine units to the right.
DesignRecord LineDesign(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  return {{"X1", x1},
          {"Y1", y1},
          {"X2", x2},
          {"Y2", y2},
          {"BorderWidth", std::int64_t{1}},
          {"LineColor", kGrey},
          {"LockLeft", true},
          {"LockTop", true},
          {"LockRight", false},
          {"LockBottom", false},
          {"Visible", true}};
}

// An address of the form the Search button takes, with an identifier of our own making.
std::string SampleAddress() { return std::string("https://") + hosts::kVideo + "/watch?v=Xq3kT9bLm2A"; }

}  // namespace

// The frame starts with visible false; Event_Open calls Show before it starts the network probe.
// The size is fixed at 566 by 479 with resizing off.
void Window1::Layout() {
  SetMenuBar(App().MenuBar());  // the one menu bar, which start-up gave the application
  SetProperties(WindowRecord({.width = 566,
                              .height = 479,
                              .title = "Quorvex for YouTube",
                              .resizeable = false,
                              .composite = true,
                              .visible = false}));
}

// Both halves run, in this order, before any accessor or handler looks a control up by name;
// _CreateControls1 adds only Line2, Line10 and Line11.
void Window1::CreateControls() {
  _CreateControls0();
  _CreateControls1();
}

void Window1::_CreateControls0() {
  AddControl<Label>("Label1");
  // The fifth Placed argument rises by one per control in creation order, from 0 here to 21 for
  // WebVTTBox; the lines get no Placed call, and Canvas1 gets no Font.
  ControlByName<Label>("Label1").SetProperties(
      Placed(30, 103, 280, 20, 0) + Font(14) +
      LabelText("2. Choose an available language:", kBlack, 0, false, false, false));

  AddControl<Label>("Label2");
  ControlByName<Label>("Label2").SetProperties(
      Placed(30, 20, 305, 23, 1) + Font(14) +
      LabelText("1. Paste in YouTube URL and click Search:", kBlack, 0, false, false, false));

  AddControl<TextField>("TextField1");
  ControlByName<TextField>("TextField1").SetProperties(Placed(30, 46, 399, 22, 2) + Font(0) + FieldDesign());
  // The closure hands back the handler's bool, which is true only when the key is Return.
  ControlByName<TextField>("TextField1").KeyDown = [this](TextField& field, const std::string& key) {
    return TextField1_KeyDown(field, key);
  };

  AddControl<PushButton>("PushButton2");
  ControlByName<PushButton>("PushButton2").SetProperties(Placed(441, 43, 89, 31, 3) + Font(0) + ButtonDesign("Search"));
  ControlByName<PushButton>("PushButton2").Action = [this](PushButton& button) { PushButton2_Action(button); };

  // One column, no heading and no event wired to it.
  AddControl<Listbox>("XMLList");
  ControlByName<Listbox>("XMLList").SetProperties(Placed(30, 558, 934, 272, 4) + Font(0) +
                                                  DesignRecord{{"ColumnCount", std::int64_t{1}},
                                                               {"HasHeading", false},
                                                               {"SelectionType", std::int64_t{0}},
                                                               {"GridLinesHorizontal", std::int64_t{0}},
                                                               {"GridLinesVertical", std::int64_t{0}},
                                                               {"ScrollBarVertical", true},
                                                               {"ScrollbarHorizontal", false},
                                                               {"RequiresSelection", false}});

  // Multiline, styled and editable, with spell checking on, unlike the two text fields; no event
  // is wired to it.
  AddControl<TextArea>("TextArea1");
  ControlByName<TextArea>("TextArea1")
      .SetProperties(Placed(597, 504, 489, 451, 5) + Font(0) +
                     DesignRecord{{"Text", ""},
                                  {"Multiline", true},
                                  {"Styled", true},
                                  {"ReadOnly", false},
                                  {"ScrollbarVertical", true},
                                  {"ScrollbarHorizontal", false},
                                  {"AutomaticallyCheckSpelling", true}});

  // The language list. The Download and Word Search handlers check that it has rows and that some
  // are selected, then act on each selected row in ascending order.
  AddControl<Listbox>("Listbox1");
  ControlByName<Listbox>("Listbox1")
      .SetProperties(Placed(30, 129, 250, 226, 6) + Font(0) +
                     DesignRecord{{"ColumnCount", std::int64_t{2}},
                                  {"ColumnWidths", "250"},
                                  {"HasHeading", false},
                                  {"SelectionType", std::int64_t{1}},
                                  {"RequiresSelection", false},
                                  {"GridLinesVertical", std::int64_t{3}},
                                  {"GridLinesHorizontal", std::int64_t{2}},
                                  {"ScrollBarVertical", true},
                                  {"ScrollbarHorizontal", false},
                                  {"ColumnsResizable", false},
                                  {"EnableDrag", false},
                                  {"EnableDragReorder", false}});

  AddControl<Label>("Label4");
  // The example text is "example: " followed by SampleAddress(), built once here from
  // hosts::kVideo.
  ControlByName<Label>("Label4").SetProperties(Placed(30, 71, 401, 28, 7) + Font(12, true) +
                                               LabelText("example: " + SampleAddress(), kGrey, 0, false, true, true));

  AddControl<Label>("Label6");
  ControlByName<Label>("Label6").SetProperties(
      Placed(291, 23, 198, 20, 8) + Font(12, true) +
      LabelText("(requires internet connection)", kGrey, 0, false, true, true));

  AddControl<TextField>("searchField");
  ControlByName<TextField>("searchField").SetProperties(Placed(30, 394, 250, 22, 9) + Font(0) + FieldDesign());
  ControlByName<TextField>("searchField").KeyDown = [this](TextField& field, const std::string& key) {
    return searchField_KeyDown(field, key);
  };

  AddControl<PushButton>("PushButton3");
  ControlByName<PushButton>("PushButton3")
      .SetProperties(Placed(30, 426, 135, 31, 10) + Font(0) + ButtonDesign("Word Search"));
  ControlByName<PushButton>("PushButton3").Action = [this](PushButton& button) { PushButton3_Action(button); };

  AddControl<Label>("Label7");
  ControlByName<Label>("Label7").SetProperties(
      Placed(30, 372, 218, 20, 11) + Font(0) +
      LabelText("Search for a word or phrase in this video:", kGrey, 0, false, false, false));

  AddControl<PushButton>("PushButton1");
  ControlByName<PushButton>("PushButton1")
      .SetProperties(Placed(295, 426, 228, 31, 12) + Font(0) + ButtonDesign("Download"));
  ControlByName<PushButton>("PushButton1").Action = [this](PushButton& button) { PushButton1_Action(button); };

  AddControl<Label>("Label8");
  ControlByName<Label>("Label8").SetProperties(
      Placed(294, 108, 236, 20, 13) + Font(14) +
      LabelText("3. Choose type of file to download:", kBlack, 0, false, false, true));

  AddControl<Canvas>("Canvas1");
  // Quorvex100 can return an empty pointer while its picture fails to load, so the canvas may get
  // no backdrop; a later call to Quorvex100 tries the load again.
  ControlByName<Canvas>("Canvas1").Backdrop(Quorvex100());
  ControlByName<Canvas>("Canvas1").SetProperties(Placed(356, 284, 100, 100, 14) +
                                                 DesignRecord{{"AcceptFocus", false},
                                                              {"AcceptTabs", false},
                                                              {"UseFocusRing", true},
                                                              {"EraseBackground", true},
                                                              {"DoubleBuffer", false},
                                                              {"Transparent", true}});
  // Canvas1_Activate has an empty body, so activating the canvas does nothing.
  ControlByName<Canvas>("Canvas1").Activate = [this](Canvas& canvas) { Canvas1_Activate(canvas); };

  AddControl<CheckBox>("openBox");
  // The only box that starts both checked and enabled; none of the option handlers clears or
  // disables it.
  ControlByName<CheckBox>("openBox").SetProperties(Placed(320, 398, 199, 20, 15) + Font(0) +
                                                   BoxDesign("Open File(s) After Saving", true, true));
  ControlByName<CheckBox>("openBox").Action = [this](CheckBox& box) { openBox_Action(box); };

  AddControl<CheckBox>("timecodeBox");
  ControlByName<CheckBox>("timecodeBox")
      .SetProperties(Placed(355, 255, 148, 20, 16) + Font(0) + BoxDesign("Include Timecode", false, false));
  ControlByName<CheckBox>("timecodeBox").Action = [this](CheckBox& box) { timecodeBox_Action(box); };

  AddControl<CheckBox>("paragraphBox");
  ControlByName<CheckBox>("paragraphBox")
      .SetProperties(Placed(333, 206, 141, 20, 17) + Font(0) + BoxDesign("Paragraph Form", false, false));
  ControlByName<CheckBox>("paragraphBox").Action = [this](CheckBox& box) { paragraphBox_Action(box); };

  AddControl<CheckBox>("lineBox");
  ControlByName<CheckBox>("lineBox").SetProperties(Placed(333, 232, 199, 20, 18) + Font(0) +
                                                   BoxDesign("Line-by-line", false, false));
  ControlByName<CheckBox>("lineBox").Action = [this](CheckBox& box) { lineBox_Action(box); };

  AddControl<RadioButton>("TextBox");
  // Unchecked at first, so PushButton1_Action refuses to download until one of the three radio
  // buttons is on. Choosing one also sets PushButton1's caption to name that form.
  ControlByName<RadioButton>("TextBox").SetProperties(Placed(312, 183, 199, 20, 19) + Font(0) +
                                                      BoxDesign("Text Transcript", false, true));
  ControlByName<RadioButton>("TextBox").Action = [this](RadioButton& button) { TextBox_Action(button); };

  AddControl<RadioButton>("SRTBox");
  ControlByName<RadioButton>("SRTBox").SetProperties(Placed(312, 136, 100, 20, 20) + Font(0) +
                                                     BoxDesign("SRT File", false, true));
  ControlByName<RadioButton>("SRTBox").Action = [this](RadioButton& button) { SRTBox_Action(button); };

  AddControl<RadioButton>("WebVTTBox");
  ControlByName<RadioButton>("WebVTTBox")
      .SetProperties(Placed(312, 160, 202, 20, 21) + Font(0) + BoxDesign("WebVTT File", false, true));
  ControlByName<RadioButton>("WebVTTBox").Action = [this](RadioButton& button) { WebVTTBox_Action(button); };

  // Line7 and Line4 form one vertical rail at x 300, from y 146 to 194, with ticks Line5, Line6
  // and Line8 at y 146, 171 and 195. No option handler hides any of these five lines.
  AddControl<Line>("Line7");
  ControlByName<Line>("Line7").SetProperties(LineDesign(300, 146, 300, 171));
  AddControl<Line>("Line9");
  // Line9 is the text form's rail at x 320, from y 205 to 239, with ticks Line2 at y 216 and Line3
  // at y 240. ShowTextFormLines hides all three, together with Line10 and Line11, when SRT or
  // WebVTT is chosen.
  ControlByName<Line>("Line9").SetProperties(LineDesign(320, 205, 320, 239));
  AddControl<Line>("Line4");
  ControlByName<Line>("Line4").SetProperties(LineDesign(300, 169, 300, 194));
  AddControl<Line>("Line8");
  ControlByName<Line>("Line8").SetProperties(LineDesign(300, 195, 309, 195));
  AddControl<Line>("Line6");
  ControlByName<Line>("Line6").SetProperties(LineDesign(300, 171, 309, 171));
  AddControl<Line>("Line5");
  ControlByName<Line>("Line5").SetProperties(LineDesign(300, 146, 309, 146));
  AddControl<Line>("Line3");
  ControlByName<Line>("Line3").SetProperties(LineDesign(320, 240, 329, 240));
}

void Window1::_CreateControls1() {
  AddControl<Line>("Line2");
  ControlByName<Line>("Line2").SetProperties(LineDesign(320, 216, 329, 216));
  AddControl<Line>("Line10");
  // Line10 and Line11 are the timecode option's rail and tick at x 341. paragraphBox_Action hides
  // them and lineBox_Action shows them again, matching whether timecodeBox is enabled.
  ControlByName<Line>("Line10").SetProperties(LineDesign(341, 251, 341, 264));
  AddControl<Line>("Line11");
  ControlByName<Line>("Line11").SetProperties(LineDesign(341, 265, 350, 265));
}

// Forwards to the free DoWordSearch and discards its bool result; PushButton3_Action calls the
// free function directly so it can stop at the first false.
void Window1::DoWordSearch(std::int64_t row) { ::DoWordSearch(*this, row); }

// The function shares the class's name and hides it, so the return type and the template argument
// need the elaborated form "class Window1".
class Window1& Window1() {
  return ImplicitInstance<class Window1>();
}
