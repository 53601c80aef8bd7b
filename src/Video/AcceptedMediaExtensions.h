#pragma once

#include <set>
#include <string>

namespace tw {

// The lower-case file extensions the project store accepts for media.
const std::set<std::string>& acceptedMediaExtensions();

} // namespace tw
