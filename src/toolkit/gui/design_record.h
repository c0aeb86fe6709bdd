#pragma once
// Design records: the property names and typed values a window or control is built from,
// applied in order. An unknown name is an error, so a typo never passes silently.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using PropertyValue = std::variant<bool, std::int64_t, double, std::string>;

struct Property {
  std::string name;
  PropertyValue value;
};
using DesignRecord = std::vector<Property>;

// Typed reads of a value; a value of the wrong type throws std::invalid_argument naming the property.
bool BoolValue(const std::string& name, const PropertyValue& value);
std::int64_t IntegerValue(const std::string& name, const PropertyValue& value);  // also a whole double
double NumberValue(const std::string& name, const PropertyValue& value);         // integer or double
const std::string& TextValue(const std::string& name, const PropertyValue& value);

// Shared parts of the design records of the program's windows.
inline DesignRecord operator+(DesignRecord first, const DesignRecord& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// What sets a window's record apart; the rest is the same for every window: limits 64 to 32000,
// close and minimize buttons, no full-screen button, standard frame and placement, the menu bar shown.
struct WindowDesign {
  std::int64_t width = 0, height = 0;
  std::string title;
  bool resizeable = true;
  bool maximizeButton = true;
  bool composite = false;
  bool visible = true;
  // Only where a window's design sets them; neither shows on this platform.
  std::optional<std::int64_t> macProcID, backColor;
};
DesignRecord WindowRecord(const WindowDesign& design);

// Place, size and focus place; locked to the left and top edges, so a control never moves.
inline DesignRecord Placed(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                           std::int64_t tabIndex) {
  return {{"Left", left},         {"Top", top},      {"Width", width},         {"Height", height},
          {"LockLeft", true},     {"LockTop", true}, {"LockRight", false},     {"LockBottom", false},
          {"TabIndex", tabIndex}, {"TabStop", true}, {"AutoDeactivate", true}, {"HelpTag", ""},
          {"Enabled", true},      {"Visible", true}};
}

// The system font; size 0 is its default size.
inline DesignRecord Font(double size, bool italic = false) {
  return {{"TextFont", "System"}, {"TextSize", size}, {"Bold", false}, {"Italic", italic}, {"Underline", false}};
}

// A label's text and look; alignment 0 left, 1 centred.
inline DesignRecord LabelText(const std::string& text, std::int64_t colour, std::int64_t align, bool multiline,
                              bool selectable, bool opaque) {
  return {{"Text", text},           {"TextAlign", align},       {"TextColor", colour},
          {"Multiline", multiline}, {"Selectable", selectable}, {"Transparent", !opaque}};
}
