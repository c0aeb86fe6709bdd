/*
 * Reads typed values out of property values and builds the record every window starts from. Each
 * read returns the value when it holds the requested type and otherwise throws through WrongType,
 * which names the property. WindowRecord lists the fixed window properties in a set order, with
 * the design's own values in their places.
 */
#include "toolkit/gui/design_record.h"

#include <cmath>
#include <stdexcept>

namespace {

// Marked noreturn so each read can end on it without a return statement.
[[noreturn]] void WrongType(const std::string& name, const char* expected) {
  throw std::invalid_argument("Property " + name + " needs " + expected);
}

}  // namespace

bool BoolValue(const std::string& name, const PropertyValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  WrongType(name, "a Boolean");
}

std::int64_t IntegerValue(const std::string& name, const PropertyValue& value) {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return *i;
  // A double converts only when it is finite, whole and smaller than 9.0e15 in magnitude: 3.0
  // gives 3, while 2.5 or an infinity throws.
  if (const double* d = std::get_if<double>(&value); d && std::isfinite(*d) && std::floor(*d) == *d &&
                                                      std::fabs(*d) < 9.0e15) {
    return static_cast<std::int64_t>(*d);
  }
  WrongType(name, "a whole number");
}

double NumberValue(const std::string& name, const PropertyValue& value) {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  if (const double* d = std::get_if<double>(&value)) return *d;
  WrongType(name, "a number");
}

const std::string& TextValue(const std::string& name, const PropertyValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  WrongType(name, "a text");
}

DesignRecord WindowRecord(const WindowDesign& design) {
  DesignRecord record = {{"Width", design.width},
                         {"Height", design.height},
                         {"MinWidth", std::int64_t{64}},
                         {"MinHeight", std::int64_t{64}},
                         {"MaxWidth", std::int64_t{32000}},
                         {"MaxHeight", std::int64_t{32000}},
                         {"Frame", std::int64_t{0}},
                         {"Title", design.title},
                         {"CloseButton", true},
                         {"Resizeable", design.resizeable},
                         {"MaximizeButton", design.maximizeButton},
                         {"MinimizeButton", true},
                         {"FullScreenButton", false},
                         {"Composite", design.composite}};
  // The optional entries appear only when the design sets them, so a record without them never
  // names MacProcID or BackColor. Each one keeps its own place in the order in which records are
  // applied.
  if (design.macProcID) record.push_back({"MacProcID", *design.macProcID});
  record.insert(record.end(), {{"Placement", std::int64_t{0}},
                               {"Visible", design.visible},
                               {"LiveResize", true},
                               {"FullScreen", false},
                               {"HasBackColor", false}});
  if (design.backColor) record.push_back({"BackColor", *design.backColor});
  record.push_back({"MenuBarVisible", true});
  return record;
}
