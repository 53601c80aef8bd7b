#pragma once

#include "Video/ExportOptions/VideoQuality.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

// The chosen pro-export options.
struct ProExportSettings {
    enum class ProExportCodec { hevc, h264, proRes };

    ProExportCodec codec = ProExportCodec::hevc;
    VideoQuality resolution = VideoQuality::p1080;
    std::int64_t fps = 30;
    std::int64_t bitrate = 0; // bits per second
    // Normalising replaces the bitrate by the suggested one.
    bool followsSuggested = true;
    // Normalising replaces the bitrate by the minimum (only when not following the suggested one).
    bool followsMinimum = false;

    friend bool operator==(const ProExportSettings&, const ProExportSettings&) = default;
};

using ProExportCodec = ProExportSettings::ProExportCodec;

inline constexpr std::array<ProExportCodec, 3> allProExportCodecs{ProExportCodec::hevc, ProExportCodec::h264,
                                                                  ProExportCodec::proRes};

// "hevc", "h264", "proRes": the stored form and the case names of diagnostics.
std::string_view rawValue(ProExportCodec codec);
std::optional<ProExportCodec> proExportCodecFromRawValue(std::string_view raw);

} // namespace tw
