#pragma once
// The main window's caption operations: Search (the track-list lookup), the caption fetch and the
// three writers. The main window derives from it; controls are found by name, so this code needs
// nothing of the main window but its controls.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/gui/controls.h"
#include "toolkit/gui/window.h"

class FileType;

// What a successful caption fetch yields.
struct CaptionFetch {
  std::string stem;  // the file-name stem: the row's language name without the default marker
  std::vector<std::string> captionFields;
};

class CaptionWindow : public Window {
 public:
  using Window::Window;

  // The file type the plain-text save dialog offers, the program's own: start-up hands it over
  // before any window is made. Without one the dialog offers every file.
  static inline FileType* textFileType = nullptr;

  TextField& TextField1() const { return ControlByName<TextField>("TextField1"); }
  PushButton& PushButton2() const { return ControlByName<PushButton>("PushButton2"); }
  Listbox& XMLList() const { return ControlByName<Listbox>("XMLList"); }
  TextArea& TextArea1() const { return ControlByName<TextArea>("TextArea1"); }
  Listbox& Listbox1() const { return ControlByName<Listbox>("Listbox1"); }
  TextField& searchField() const { return ControlByName<TextField>("searchField"); }
  CheckBox& openBox() const { return ControlByName<CheckBox>("openBox"); }
  CheckBox& timecodeBox() const { return ControlByName<CheckBox>("timecodeBox"); }
  CheckBox& lineBox() const { return ControlByName<CheckBox>("lineBox"); }

  // Search: reads the address, fills Listbox1 with the video's caption languages.
  void PushButton2_Action(PushButton& button);

  static std::string SecsToTimecode(double seconds);
  static std::string ReturnTimecodeSRT(double seconds);
  static std::string TimecodeToSecs(const std::string& timecode);

  // Downloads and cuts the caption track of a Listbox1 row. None when the request failed (no
  // connection, an error status, a reply cut short or too large), whose message has then been shown.
  std::optional<CaptionFetch> fetchCaptionFields(std::int64_t row);

  // The writers, one Listbox1 row each.
  void getTranscriptions(std::int64_t row);
  void DoSRT(std::int64_t row);
  void DoVTT(std::int64_t row);
};
