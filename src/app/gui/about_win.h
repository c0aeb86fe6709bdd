#pragma once
// The about window: name, tagline, version label, logo and a short description, with Close.

#include "toolkit/gui/controls.h"
#include "toolkit/gui/window.h"

class aboutWin : public Window {
 public:
  static constexpr const char* kClassName = "aboutWin";
  aboutWin() : Window(kClassName) {}

  Label& Label1() const { return ControlByName<Label>("Label1"); }
  Label& Label2() const { return ControlByName<Label>("Label2"); }
  Label& Label3() const { return ControlByName<Label>("Label3"); }
  Label& Label4() const { return ControlByName<Label>("Label4"); }
  Canvas& Canvas1() const { return ControlByName<Canvas>("Canvas1"); }
  BevelButton& BevelButton1() const { return ControlByName<BevelButton>("BevelButton1"); }

  void BevelButton1_Action(BevelButton& button);

 protected:
  void Layout() override;
  void CreateControls() override;

 private:
  void _CreateControls0();
};

// The open about window, or a new one (on screen at once).
class aboutWin& aboutWin();
