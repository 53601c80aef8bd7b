#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen {

enum class ResourceWriteError { cannotCreateFolder, cannotWrite, cannotReplace };

struct ResourceWriteFailure {
  ResourceWriteError error;
  std::filesystem::path path;
};

std::string describe(const ResourceWriteFailure& failure);

// What goes into one .cube file: the lattice size N and the table's
// function from a lattice colour (each channel i / (N - 1)) to its entry.
struct CubeContent {
  std::string_view title;
  std::string_view comment;  // one line, written after "# "
  int size = 33;
  std::function<Vec3(const Vec3&)> entry;
};

// The .cube text as the program's parser reads it: comment and TITLE lines,
// "LUT_3D_SIZE N", then N^3 lines "r g b" with red varying fastest, then
// green, then blue. Values are written with six decimals.
std::string cubeText(const CubeContent& content);

// Writes the text to a temporary sibling and renames it over `path`, so a
// reader never sees half a file.
std::expected<void, ResourceWriteFailure> writeFileAtomically(const std::filesystem::path& path,
                                                              std::string_view text);

}  // namespace tw::lutgen
