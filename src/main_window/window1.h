#pragma once
// The main window: address and Search, the language list, the output form with its options,
// Download, and the word search field with its button.

#include <cstdint>
#include <string>

#include "captions/gui/caption_window.h"
#include "toolkit/gui/menu.h"

class Window1 : public CaptionWindow {
 public:
  static constexpr const char* kClassName = "Window1";
  Window1() : CaptionWindow(kClassName) {}

  // Controls of the main window beyond those the caption operations use.
  Label& Label1() const { return ControlByName<Label>("Label1"); }
  Label& Label2() const { return ControlByName<Label>("Label2"); }
  Label& Label4() const { return ControlByName<Label>("Label4"); }
  Label& Label6() const { return ControlByName<Label>("Label6"); }
  PushButton& PushButton3() const { return ControlByName<PushButton>("PushButton3"); }
  Label& Label7() const { return ControlByName<Label>("Label7"); }
  PushButton& PushButton1() const { return ControlByName<PushButton>("PushButton1"); }
  Label& Label8() const { return ControlByName<Label>("Label8"); }
  Canvas& Canvas1() const { return ControlByName<Canvas>("Canvas1"); }
  CheckBox& paragraphBox() const { return ControlByName<CheckBox>("paragraphBox"); }
  RadioButton& TextBox() const { return ControlByName<RadioButton>("TextBox"); }
  RadioButton& SRTBox() const { return ControlByName<RadioButton>("SRTBox"); }
  RadioButton& WebVTTBox() const { return ControlByName<RadioButton>("WebVTTBox"); }
  Line& Line7() const { return ControlByName<Line>("Line7"); }
  Line& Line9() const { return ControlByName<Line>("Line9"); }
  Line& Line4() const { return ControlByName<Line>("Line4"); }
  Line& Line8() const { return ControlByName<Line>("Line8"); }
  Line& Line6() const { return ControlByName<Line>("Line6"); }
  Line& Line5() const { return ControlByName<Line>("Line5"); }
  Line& Line3() const { return ControlByName<Line>("Line3"); }
  Line& Line2() const { return ControlByName<Line>("Line2"); }
  Line& Line10() const { return ControlByName<Line>("Line10"); }
  Line& Line11() const { return ControlByName<Line>("Line11"); }

  // Download and Word Search: the checks in their order, then one call per selected row.
  void PushButton1_Action(PushButton& button);
  void PushButton3_Action(PushButton& button);
  // Return in the address field presses Search, in the search field Word Search.
  bool TextField1_KeyDown(TextField& field, const std::string& key);
  bool searchField_KeyDown(TextField& field, const std::string& key);

  // The option panel.
  void Canvas1_Activate(Canvas& canvas);
  void openBox_Action(CheckBox& box);
  void timecodeBox_Action(CheckBox& box);
  void paragraphBox_Action(CheckBox& box);
  void lineBox_Action(CheckBox& box);
  void TextBox_Action(RadioButton& button);
  void SRTBox_Action(RadioButton& button);
  void WebVTTBox_Action(RadioButton& button);

  // Menu items of the window's menu bar, found by name (none when missing).
  MenuItem* EditMenu() const;
  MenuItem* EditSelectAll() const;
  MenuItem* EditSeparator2() const;
  MenuItem* EditClear() const;
  MenuItem* EditPaste() const;
  MenuItem* EditCopy() const;
  MenuItem* EditCut() const;
  MenuItem* EditSeparator1() const;
  MenuItem* EditUndo() const;
  MenuItem* FileMenu() const;
  MenuItem* FileExit() const;
  MenuItem* FileHelp() const;
  MenuItem* FileAboutQuorvex() const;

  void AddMenuHandlers() override;
  // Shows the window, then probes the network connection.
  void Event_Open() override;
  // Closing the main window ends the program.
  void Event_Close() override;

  bool _FileAboutQuorvex_Action();
  bool _FileHelp_Action();

  void DoWordSearch(std::int64_t row);

 protected:
  void Layout() override;
  void CreateControls() override;

 private:
  void _CreateControls0();
  void _CreateControls1();
};

// The open main window, or a new one.
class Window1& Window1();
