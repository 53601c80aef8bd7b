#pragma once

#include <expected>
#include <filesystem>
#include <vector>

#include "lutgen/LutMath/CubeWriter.h"

namespace tw::lutgen {

inline constexpr int kConversionCubeSize = 33;
inline constexpr int kLookCubeSize = 33;

// Writes the ten conversion LUTs at the top of `resourceRoot` and each look
// folder as a subfolder of it. Returns the files written, or the first
// failure (files already written stay; the next run replaces them).
std::expected<std::vector<std::filesystem::path>, ResourceWriteFailure> writeLutResources(
    const std::filesystem::path& resourceRoot);

}  // namespace tw::lutgen
