// The option panel: choosing a form or a layout enables, clears and hides the dependent options
// and their connector lines, and names the form on the Download button.

#include "main_window/window1.h"

namespace {

// The text form's connector lines: its two layouts, then the timecode option.
void ShowTextFormLines(class Window1& window, bool shown) {
  window.Line2().Visible(shown);
  window.Line3().Visible(shown);
  window.Line9().Visible(shown);
  window.Line10().Visible(shown);
  window.Line11().Visible(shown);
}

}  // namespace

void Window1::TextBox_Action(RadioButton&) {
  paragraphBox().Enabled(true);
  lineBox().Enabled(true);
  timecodeBox().Enabled(true);
  ShowTextFormLines(*this, true);
  PushButton1().Caption("Download Text Transcript(s)");
}

void Window1::SRTBox_Action(RadioButton&) {
  paragraphBox().Value(false);
  timecodeBox().Value(false);
  lineBox().Value(false);
  paragraphBox().Enabled(false);
  timecodeBox().Enabled(false);
  lineBox().Enabled(false);
  ShowTextFormLines(*this, false);
  PushButton1().Caption("Download SRT File(s)");
}

void Window1::WebVTTBox_Action(RadioButton&) {
  paragraphBox().Value(false);
  timecodeBox().Value(false);
  paragraphBox().Enabled(false);
  timecodeBox().Enabled(false);
  lineBox().Enabled(false);
  lineBox().Value(false);
  ShowTextFormLines(*this, false);
  PushButton1().Caption("Download WebVTT File(s)");
}

void Window1::paragraphBox_Action(CheckBox& box) {
  if (!box.Value()) return;
  lineBox().Value(false);
  timecodeBox().Value(false);
  TextBox().Value(true);
  timecodeBox().Enabled(false);
  Line10().Visible(false);
  Line11().Visible(false);
  PushButton1().Caption("Download Transcript(s)");
}

void Window1::lineBox_Action(CheckBox& box) {
  if (!box.Value()) return;
  paragraphBox().Value(false);
  timecodeBox().Enabled(true);
  Line10().Visible(true);
  Line11().Visible(true);
}

// The writers read these boxes when they run.
void Window1::timecodeBox_Action(CheckBox&) {}
void Window1::openBox_Action(CheckBox&) {}

void Window1::Canvas1_Activate(Canvas&) {}
