#pragma once
// The results window of the word search: hits with their start times; a click opens the video at
// the hit's second; the hits can be saved as a text file.

#include <cstdint>
#include <string>

#include "toolkit/gui/controls.h"
#include "toolkit/gui/window.h"

class SearchWin : public Window {
 public:
  static constexpr const char* kClassName = "SearchWin";
  SearchWin() : Window(kClassName) {}

  PushButton& saveBtn() const { return ControlByName<PushButton>("saveBtn"); }
  PushButton& closeBtn() const { return ControlByName<PushButton>("closeBtn"); }
  Label& searchTerm() const { return ControlByName<Label>("searchTerm"); }
  Listbox& resultsList() const { return ControlByName<Listbox>("resultsList"); }
  Label& Label1() const { return ControlByName<Label>("Label1"); }

  void saveBtn_Action(PushButton& button);
  void closeBtn_Action(PushButton& button);
  bool resultsList_CellClick(Listbox& list, std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y);
  void Event_Resizing() override;
  static std::string timecodeToSecs(const std::string& timecode);

 protected:
  void CreateControls() override;
  void Layout() override;
};

// The open results window, or a new one (visible at once).
class SearchWin& SearchWin();
