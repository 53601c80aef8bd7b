#include "Common/Utils/MediaImport/Records/MediaImportSource.h"

#include <array>

namespace tw {

namespace {

constexpr std::array kAll{MediaImportSource::openIn, MediaImportSource::shareSheet,
                          MediaImportSource::actionExtension, MediaImportSource::picker, MediaImportSource::files};

} // namespace

std::string_view rawValue(MediaImportSource source) {
    switch (source) {
    case MediaImportSource::openIn: return "openIn";
    case MediaImportSource::shareSheet: return "shareSheet";
    case MediaImportSource::actionExtension: return "actionExtension";
    case MediaImportSource::picker: return "picker";
    case MediaImportSource::files: return "files";
    }
    return "files";
}

std::optional<MediaImportSource> mediaImportSourceFromRawValue(std::string_view raw) {
    for (MediaImportSource source : kAll)
        if (rawValue(source) == raw) return source;
    return std::nullopt;
}

std::span<const MediaImportSource> allMediaImportSources() { return kAll; }

} // namespace tw
