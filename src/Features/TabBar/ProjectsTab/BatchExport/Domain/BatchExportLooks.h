#pragma once

#include "Rendering/FilterData.h"

#include <optional>
#include <string>

namespace tw {

namespace batch_export {

// The first look of that exact name in the loaded library, folder by folder.
std::optional<FilterData> findLook(const std::optional<std::string>& name);

} // namespace batch_export

} // namespace tw
