#pragma once

#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/ExportOptions/VideoSize.h"

#include <functional>
#include <vector>

namespace tw {

// The size rules that depend on what the encoders accept. The answers come
// from a callback (the video engine's cached encoder probe, or a table in
// tests); the rules only ask about sizes beyond 3840 x 2160, which every
// encoder of the export takes.
class ExportSizeRules {
public:
    // Whether the codec can be written at width x height and fps.
    using CanEncode = std::function<bool(ProExportCodec codec, int width, int height, int fps)>;

    // The HEVC level 6 picture-size limit.
    static constexpr double kHEVCMaxPictureSize = 35'651'584;

    explicit ExportSizeRules(CanEncode canEncode);

    // Up to 3840 x 2160 (either way round) as it is; beyond that the size when
    // the encoder takes it at 30 fps, else the first accepted of the long sides
    // 7680, 6144, 5760, 5120, 4096 below it, else scaled into 3840 x 2160.
    VideoSize encodableSize(ProExportCodec codec, VideoSize size) const;
    // The largest export of a source: long side up to 4096 for H.264 and 8192
    // otherwise, HEVC within its picture-size limit, then made encodable.
    VideoSize maxExportSize(ProExportCodec codec, VideoSize size) const;

    // A pro export's output size.
    VideoSize targetSize(VideoQuality quality, ProExportCodec codec, VideoSize size) const;
    // A standard export's output size (HEVC rules, long side at most 3840).
    VideoSize standardSize(VideoQuality quality, VideoSize size) const;
    // The qualities offered for a source, in order: for the standard export
    // (`standard`) or the pro export. A size with a side that is not positive
    // offers only `original`.
    std::vector<VideoQuality> available(VideoSize size, bool standard) const;

    bool canEncode(ProExportCodec codec, VideoSize size, int fps) const;

private:
    std::vector<VideoQuality> availableForPro(VideoSize size) const;
    std::vector<VideoQuality> availableForStandard(VideoSize size) const;

    CanEncode canEncode_;
};

} // namespace tw
