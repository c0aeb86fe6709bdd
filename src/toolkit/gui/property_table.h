#pragma once
// The design-record properties a window or control class accepts: each name with what setting it
// does. An inert name is accepted and changes nothing: the records set it, but what it chooses has
// no counterpart on this platform.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/gui/design_record.h"

template <class Target>
class PropertyTable {
 public:
  struct Entry {
    std::string_view name;
    void (*set)(Target&, const Property&);
  };

  PropertyTable(std::vector<Entry> setters, std::vector<std::string_view> inert = {})
      : setters_(std::move(setters)), inert_(std::move(inert)) {}

  // False when the name is not in the table.
  bool Apply(Target& target, const Property& property) const {
    for (const Entry& entry : setters_) {
      if (entry.name == property.name) {
        entry.set(target, property);
        return true;
      }
    }
    return std::find(inert_.begin(), inert_.end(), property.name) != inert_.end();
  }

 private:
  std::vector<Entry> setters_;
  std::vector<std::string_view> inert_;
};

// Typed reads of a property's value; a value of the wrong type throws std::invalid_argument naming it.
inline bool AsBool(const Property& property) { return BoolValue(property.name, property.value); }
inline int AsInt(const Property& property) { return static_cast<int>(IntegerValue(property.name, property.value)); }
inline double AsNumber(const Property& property) { return NumberValue(property.name, property.value); }
inline const std::string& AsText(const Property& property) { return TextValue(property.name, property.value); }
inline std::uint32_t AsRgb(const Property& property) {
  return static_cast<std::uint32_t>(IntegerValue(property.name, property.value)) & 0xFFFFFFu;
}
