#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"

#include <span>
#include <string>
#include <vector>

// Per-frame arrays are stored as Base64 text of the values back to back in
// little-endian IEEE-754 bytes (8 a double, 4 a float), whatever the machine's
// own byte order: a long array costs a third more than its bytes instead of
// the dozen or more characters a JSON number takes.
namespace tw::packed {

std::string encode(std::span<const double> values);
std::string encode(std::span<const float> values);

// A Base64 string; a trailing partial value is ignored.
json::Result<std::vector<double>> asDoubles(const Json& value);
json::Result<std::vector<float>> asFloats(const Json& value);

} // namespace tw::packed
