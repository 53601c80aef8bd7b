#pragma once

#include <set>
#include <string>

namespace tw {

// The lower-case extensions of the media files the projects store keeps in
// Documents. The launch sweep removes unreferenced files with these
// extensions, and the media pickers accept only these.
const std::set<std::string>& acceptedMediaExtensions();

} // namespace tw
