#pragma once

#include "Platform/Image/Image.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tw {

// Images of the app's asset catalogue as opaque source images, decoded once per
// process and shared (the scratch overlay, the grain plate).

// The asset decoded into the working space; none when the catalogue lacks it or
// it cannot be decoded. Each name is loaded at most once.
std::optional<Image> assetImage(std::string_view name);

// The grain plate "GrainPlate16mm". Its file stores the grain signal as encoded
// grey levels, not as a colour, so the decoder's linear light is encoded back:
// each channel of the result holds the plate's own value (0.5 is no grain).
std::optional<Image> grainPlate();

// The same from a given file, without caching (tests, tools).
std::optional<Image> loadOpaqueImage(const std::filesystem::path& file);
std::optional<Image> loadGrainPlate(const std::filesystem::path& file);

} // namespace tw
