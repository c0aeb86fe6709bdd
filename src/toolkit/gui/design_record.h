#pragma once
// Design records: the property names and typed values a window or control is built from,
// applied in order. An unknown name is an error, so a typo never passes silently.

#include <cstdint>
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
