#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// How an import reached the app; the raw values are the case names.
enum class MediaImportSource { openIn, shareSheet, actionExtension, picker, files };

std::string_view rawValue(MediaImportSource source);
// Exact, case-sensitive; any other text is no source.
std::optional<MediaImportSource> mediaImportSourceFromRawValue(std::string_view raw);
std::span<const MediaImportSource> allMediaImportSources();

} // namespace tw
