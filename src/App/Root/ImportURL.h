#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Whether an opened URL asks the program to look for handed-over media: its
// scheme is the bundle identifier (letter case aside) and its host, as written,
// is exactly "import". Path, query and fragment do not matter.
bool isImportURL(std::string_view url, const std::optional<std::string>& bundleIdentifier);

} // namespace tw
