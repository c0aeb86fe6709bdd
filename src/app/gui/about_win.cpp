/*
 * Lays out the about window. Layout fixes the window's size and title and turns off the maximize
 * button. CreateControls adds four labels, a canvas showing the logo and a Close button, creating
 * each one by name and then fetching it by that same name to set its properties. The header's
 * accessors also fetch by these names, so renaming a control means changing it in both places. The
 * button's Action closes the window through the aboutWin accessor.
 */
#include "app/gui/about_win.h"

#include <cstdint>
#include <string>

#include "main_window/logo_pictures.h"

namespace {

// Serves as the paragraph break inside the description and as the line end after the version text.
const std::string kCrLf = "\r\n";

// Built at start-up from kCrLf. kCrLf is defined above it in this file, so it is already
// constructed when this string is built; putting this definition first would read an unbuilt
// string.
const std::string kAboutText =
    "Quorvex is a tool to make it easy to retrieve transcripts from captioned YouTube videos. When you insert a "
    "YouTube video URL and hit the Search button, it will provide you with a list of transcripts in different "
    "languages that are available for that video to download. They can be saved as paragraph text or line-by-line "
    "with or without timecode, or they can be saved as SRT or VTT caption files. " +
    kCrLf + kCrLf +
    "It can also do a word search of any captioned video. It will provide a list of search results that link "
    "directly to the point in the YouTube video where the search term is mentioned. " +
    kCrLf + kCrLf + "Hope this makes your life a little better!";

}  // namespace

void aboutWin::Layout() {
  SetProperties(
      WindowRecord({.width = 489, .height = 717, .title = "About Quorvex", .maximizeButton = false, .macProcID = 0}));
}

void aboutWin::CreateControls() { _CreateControls0(); }

void aboutWin::_CreateControls0() {
  AddControl<Label>("Label1");
  ControlByName<Label>("Label1").SetProperties(Placed(20, 309, 449, 388, 1) + Font(0) +
                                               LabelText(kAboutText, 0x000000, 0, true, false, true));

  AddControl<Label>("Label2");
  ControlByName<Label>("Label2").SetProperties(Placed(132, 235, 225, 41, 3) + Font(24) +
                                               LabelText("Quorvex", 0x697AE9, 1, false, false, true));

  AddControl<Label>("Label3");
  ControlByName<Label>("Label3").SetProperties(Placed(174, 278, 141, 22, 4) + Font(18, true) +
                                               LabelText("for YouTube", 0x943533, 1, false, false, true));

  AddControl<Label>("Label4");
  // This is a fixed string and is not read from the version data set at start-up, so each one has
  // to be changed on its own.
  ControlByName<Label>("Label4").SetProperties(Placed(369, 280, 100, 20, 5) + Font(0) +
                                               LabelText("version 2.7" + kCrLf, 0x000000, 1, false, false, true));

  AddControl<Canvas>("Canvas1");
  ControlByName<Canvas>("Canvas1").Backdrop(Quorvex250());
  ControlByName<Canvas>("Canvas1").SetProperties(Placed(116, 0, 353, 268, 6) + DesignRecord{{"UseFocusRing", true},
                                                                                            {"AcceptFocus", false},
                                                                                            {"AcceptTabs", false},
                                                                                            {"DoubleBuffer", false},
                                                                                            {"EraseBackground", true},
                                                                                            {"Transparent", true}});

  AddControl<BevelButton>("BevelButton1");
  // Numeric settings are written as std::int64_t so those entries hold that integer type, while
  // the on/off settings stay plain bool.
  ControlByName<BevelButton>("BevelButton1")
      .SetProperties(Placed(396, 667, 73, 30, 2) + Font(0) +
                     DesignRecord{{"Caption", "Close"},
                                  {"TextColor", std::int64_t{0x000000}},
                                  {"Bevel", std::int64_t{3}},
                                  {"CaptionAlign", std::int64_t{3}},
                                  {"CaptionPlacement", std::int64_t{1}},
                                  {"CaptionDelta", std::int64_t{0}},
                                  {"IconAlign", std::int64_t{0}},
                                  {"IconDX", std::int64_t{0}},
                                  {"IconDY", std::int64_t{0}},
                                  {"ButtonType", std::int64_t{0}},
                                  {"HasMenu", std::int64_t{0}},
                                  {"MenuValue", std::int64_t{0}},
                                  {"Value", false},
                                  {"HasBackColor", false},
                                  {"AcceptFocus", false},
                                  {"Transparent", true}});
  // Captures this, so the handler runs on the window that owns the button.
  ControlByName<BevelButton>("BevelButton1").Action = [this](BevelButton& button) { BevelButton1_Action(button); };
}

// Goes through the accessor, which returns this same window while it is open.
void aboutWin::BevelButton1_Action(BevelButton&) { ::aboutWin().Close(); }

// The function has the same name as the class and hides it, so the class must be named with the
// class keyword, both here and in the return type.
class aboutWin& aboutWin() {
  return ImplicitInstance<class aboutWin>();
}
