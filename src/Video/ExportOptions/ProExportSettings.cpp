/*
 * Maps codecs to stored names and back; the reverse lookup searches through rawValue, so both
 * directions share one set of names.
 */
#include "Video/ExportOptions/ProExportSettings.h"

namespace tw {

std::string_view rawValue(ProExportCodec codec) {
    switch (codec) {
    case ProExportCodec::hevc: return "hevc";
    case ProExportCodec::h264: return "h264";
    case ProExportCodec::proRes: return "proRes";
    }
    // Reached only by a value outside the enum.
    return "hevc";
}

std::optional<ProExportCodec> proExportCodecFromRawValue(std::string_view raw) {
    for (const ProExportCodec codec : allProExportCodecs)
        if (rawValue(codec) == raw) return codec;
    return std::nullopt;
}

} // namespace tw
