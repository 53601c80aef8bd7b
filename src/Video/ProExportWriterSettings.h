#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/VideoEncoderSettings.h"
#include "Platform/Services/CrashReporter.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/VideoExportColorMetadata.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoSize.h"
#include "Video/ProExportError.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>

namespace tw {

// What the pro export's video input is asked to write.
struct ProExportVideoRequest {
    ProExportCodec codec = ProExportCodec::hevc;
    int width = 0;
    int height = 0;
    std::int64_t bitrate = 0; // already clamped into the export's range
    bool encode10Bit = false; // HEVC only: Main 10 instead of Main
    MediaTime frameDuration = MediaTime::make(1, 30);
    // The composition's primaries, transfer function and matrix; an absent one
    // is written as BT.709.
    ColorTagSet colorProperties;
    // The length written, so the file stays within `bitrate` over it; 0 when unknown.
    double seconds = 0;
};

// The facts about the source that a rejected-settings report carries.
struct ProExportSourceFacts {
    VideoSize croppedSize;
    VideoSize naturalSize;
    double nominalFrameRate = 0;
    VideoExportColorMetadata colorMetadata;
    bool isWide = false;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
};

// Whether the writer takes these settings for its video input.
using WriterAcceptsVideoSettings = std::function<bool(const VideoEncoderSettings&)>;

struct ProExportVideoSettings {
    VideoEncoderSettings settings;
    // The writer refused the source's colour tags and took BT.709 ones: the
    // frames must then be rendered as BT.709 pixels, or they are mislabelled.
    bool colorFellBackToBT709 = false;
};

// HEVC (libx265, 'hvc1', Main or Main 10) and H.264 (libx264, 'avc1', High)
// within the bitrate over the clip (ExportRateBudget) with frame reordering and
// a key frame at least every 1.5 s; ProRes 422 HQ (prores_ks, 10-bit) with no
// key-frame interval and the bitrate, the profile's own rate, as its ceiling:
// prores_ks left alone gives small or detailed frames well past that rate.
VideoEncoderSettings makeProExportVideoSettings(const ProExportVideoRequest& request);

// The depth the reader hands the export its frames at. Graded frames are read
// as the grade's renderer reads its source: at 10 bits when it renders wide (a
// 10-bit, HDR or log source), else at 8. The grade works in float and codes its
// own frames for the encoder, so an 8-bit source read at 10 bits would only add
// a conversion to every frame, and a 10-bit source read at 8 would lose its
// depth before the grade. Frames passed on ungraded go to the encoder as read,
// at its own depth.
MediaPixelFormat proExportReadFormat(const ProExportVideoRequest& request, const ProExportSourceFacts& source,
                                     bool graded);

// The settings' own text, as the diagnostic record carries it.
std::string describe(const VideoEncoderSettings& settings);

// The 15 entries a rejection report carries.
std::map<std::string, std::string> proExportDiagnosticRecord(const VideoEncoderSettings& settings,
                                                             const ProExportVideoRequest& request,
                                                             const ProExportSourceFacts& source);

// Every colour tag is one the writer can write.
bool writerNamesColorTags(const VideoEncoderSettings& settings);

// The live check: the tags are named and the encoder opens with the settings.
bool writerAcceptsVideoSettings(const VideoEncoderSettings& settings);

// Settings the writer accepts: as requested, else with BT.709 tags (reported
// as code 1 of "ProExport.WriterSettings"); when it refuses those too, the
// rejection is reported as code 2 and the export ends with writerRejectedSettings.
std::expected<ProExportVideoSettings, ProExportError> validateProExportVideoSettings(
    const ProExportVideoRequest& request, const ProExportSourceFacts& source,
    const WriterAcceptsVideoSettings& accepts = writerAcceptsVideoSettings,
    CrashReporter& reporter = CrashReporter::shared());

} // namespace tw
