#pragma once

#include <string>
#include <string_view>

namespace tw {

// Look names may hold "/" (a folder-like prefix); on disk it becomes "_".
// The mapping back turns every "_" into "/", so a name that itself holds an
// underscore reads back with a slash there: the cache keys by file, and a
// look whose name does not round-trip simply renders again.
std::string previewFileName(std::string_view lookName);
// The file name without its extension, back to the look name.
std::string lookNameFromPreviewStem(std::string_view stem);

} // namespace tw
