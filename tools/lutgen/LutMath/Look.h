#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

using LookStep = std::function<Vec3(const Vec3&)>;

// One bundled look: BT.709 display code values in and out, the steps applied
// in order with a clamp to 0...1 after each, so no step sees or leaves a
// value outside the cube's domain.
struct Look {
  std::string_view name;         // the file's base name, the look's name in the program
  std::string_view description;  // written as a comment in the file
  std::vector<LookStep> steps;

  Vec3 apply(const Vec3& in) const;
};

// A bundle subfolder of looks; `name` is the folder's exact name.
struct LookFolder {
  std::string_view name;
  std::vector<Look> looks;
};

// The eight bundled folders with their looks.
std::span<const LookFolder> lookFolders();

}  // namespace tw::lutgen
