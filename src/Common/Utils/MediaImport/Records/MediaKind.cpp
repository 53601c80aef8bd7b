#include "Common/Utils/MediaImport/Records/MediaKind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tw {

std::optional<MediaKind> mediaKind(std::string_view fileExtension) {
    std::string lower(fileExtension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto type = UniformType::fromFilenameExtension(lower);
    if (!type || !type->conforms(UniformType::data())) return std::nullopt;
    if (type->conformsToMovie()) return MediaKind{*type, true};
    if (type->conformsToImage()) return MediaKind{*type, false};
    return std::nullopt;
}

} // namespace tw
