// The option panel driven by real clicks: every sequence ends in the state its rules give.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <string>
#include <vector>

#include "captions/gui/app.h"
#include "main_window/window1.h"
#include "support/gui/scripted_ping.h"
#include "support/recording_desktop.h"

namespace {

class OptionPanel : public ::testing::Test {
 protected:
  // The main window lives for the whole program: each case starts from the panel's starting state.
  void Reset() {
    for (RadioButton* form : {&window.TextBox(), &window.SRTBox(), &window.WebVTTBox()}) form->Value(false);
    for (CheckBox* box : {&window.paragraphBox(), &window.lineBox(), &window.timecodeBox()}) {
      box->Value(false);
      box->Enabled(false);
    }
    window.openBox().Value(true);
    for (Line* line : {&window.Line2(), &window.Line3(), &window.Line9(), &window.Line10(), &window.Line11()}) {
      line->Visible(true);
    }
    window.PushButton1().Caption("Download");
  }

  // A user's click; a disabled control ignores it.
  void Click(const std::string& name) {
    static_cast<QAbstractButton*>(window.ControlByName<Control>(name).widget())->click();
  }

  static std::string Box(const CheckBox& box) {
    return std::string(box.Value() ? "on" : "off") + (box.Enabled() ? "" : " disabled");
  }

  // The panel's whole state in one line, so a mismatch shows every difference at once.
  std::string State() {
    std::string form;
    if (window.TextBox().Value()) form += "text";
    if (window.SRTBox().Value()) form += "srt";
    if (window.WebVTTBox().Value()) form += "vtt";
    auto shown = [](const Line& line) { return line.Visible() ? "shown" : "hidden"; };
    return "form:" + (form.empty() ? "none" : form) + " | paragraph:" + Box(window.paragraphBox()) +
           " | line:" + Box(window.lineBox()) + " | timecode:" + Box(window.timecodeBox()) +
           " | open:" + Box(window.openBox()) + " | lines 2,3,9:" + shown(window.Line2()) + "," +
           shown(window.Line3()) + "," + shown(window.Line9()) + " | lines 10,11:" + shown(window.Line10()) + "," +
           shown(window.Line11()) + " | \"" + window.PushButton1().Caption() + "\"";
  }

  class App app;
  test_support::RecordingDesktop desktop;
  test_support::ScriptedPing ping;
  class Window1& window = ::Window1();
};

TEST_F(OptionPanel, ClickSequencesEndInTheStatesOfTheRules) {
  struct Case {
    std::vector<std::string> clicks;
    std::string state;
  };
  const std::string allShown = " | lines 2,3,9:shown,shown,shown | lines 10,11:shown,shown";
  const std::string allHidden = " | lines 2,3,9:hidden,hidden,hidden | lines 10,11:hidden,hidden";
  const std::string offDisabled = "paragraph:off disabled | line:off disabled | timecode:off disabled";
  const Case cases[] = {
      // At start the text options cannot be ticked, and every line is shown without a form.
      {{}, "form:none | " + offDisabled + " | open:on" + allShown + " | \"Download\""},
      {{"paragraphBox", "lineBox", "timecodeBox"},
       "form:none | " + offDisabled + " | open:on" + allShown + " | \"Download\""},
      {{"TextBox"},
       "form:text | paragraph:off | line:off | timecode:off | open:on" + allShown +
           " | \"Download Text Transcript(s)\""},
      {{"SRTBox"}, "form:srt | " + offDisabled + " | open:on" + allHidden + " | \"Download SRT File(s)\""},
      {{"WebVTTBox"}, "form:vtt | " + offDisabled + " | open:on" + allHidden + " | \"Download WebVTT File(s)\""},
      // SubRip clears the text options; the text form enables them again, unticked.
      {{"TextBox", "lineBox", "timecodeBox", "SRTBox", "TextBox"},
       "form:text | paragraph:off | line:off | timecode:off | open:on" + allShown +
           " | \"Download Text Transcript(s)\""},
      {{"TextBox", "lineBox", "timecodeBox", "paragraphBox"},
       "form:text | paragraph:on | line:off | timecode:off disabled | open:on | lines 2,3,9:shown,shown,shown | "
       "lines 10,11:hidden,hidden | \"Download Transcript(s)\""},
      {{"TextBox", "paragraphBox", "lineBox"},
       "form:text | paragraph:off | line:on | timecode:off | open:on" + allShown + " | \"Download Transcript(s)\""},
      // Unticking a layout changes nothing.
      {{"TextBox", "lineBox", "timecodeBox", "lineBox"},
       "form:text | paragraph:off | line:off | timecode:on | open:on" + allShown +
           " | \"Download Text Transcript(s)\""},
      {{"TextBox", "paragraphBox", "paragraphBox"},
       "form:text | paragraph:off | line:off | timecode:off disabled | open:on | lines 2,3,9:shown,shown,shown | "
       "lines 10,11:hidden,hidden | \"Download Transcript(s)\""},
      // Clicking the chosen form again keeps it chosen and runs nothing.
      {{"TextBox", "paragraphBox", "TextBox"},
       "form:text | paragraph:on | line:off | timecode:off disabled | open:on | lines 2,3,9:shown,shown,shown | "
       "lines 10,11:hidden,hidden | \"Download Transcript(s)\""},
      {{"TextBox", "lineBox", "WebVTTBox"},
       "form:vtt | " + offDisabled + " | open:on" + allHidden + " | \"Download WebVTT File(s)\""},
      {{"TextBox", "lineBox", "timecodeBox", "SRTBox"},
       "form:srt | " + offDisabled + " | open:on" + allHidden + " | \"Download SRT File(s)\""},
      // Open File(s) After Saving is the user's alone.
      {{"SRTBox", "openBox", "TextBox", "WebVTTBox"},
       "form:vtt | " + offDisabled + " | open:off" + allHidden + " | \"Download WebVTT File(s)\""},
      {{"openBox", "openBox"}, "form:none | " + offDisabled + " | open:on" + allShown + " | \"Download\""},
  };
  for (const Case& c : cases) {
    Reset();
    std::string sequence;
    for (const std::string& click : c.clicks) {
      Click(click);
      sequence += click + " ";
    }
    EXPECT_EQ(State(), c.state) << "after: " << sequence;
  }
}

}  // namespace
