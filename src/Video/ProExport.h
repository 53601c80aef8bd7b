#pragma once

#include "Platform/Foundation/FileWrites.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Rendering/LutLoader.h"
#include "Rendering/ProExportHandle.h"
#include "Stabilization/State/StabilizationState.h"
#include "Video/ExportEncoderProbe.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoSize.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/ProExportError.h"
#include "Video/ProExportFrameGrading.h"
#include "Video/ProExportWriterSettings.h"
#include "Video/Trim/TrimRange.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tw {

// What the caller exports: the whole grade, the range, the stabilisation and
// the chosen codec, size and bitrate (the settings' frame rate is not used:
// the source's is kept).
// A size and bitrate decided by the caller instead of the pro rules (the
// standard export's presets).
struct ProExportFixedOutput {
    VideoSize size;
    std::int64_t bitrate = 0;
};

struct ProExportRequest {
    VideoGrade grade;
    std::optional<TrimRange> trim;
    StabilizationState stabilization;
    ProExportSettings settings;
    bool optimizeForNetwork = false;
    std::optional<ProExportFixedOutput> fixedOutput;
};

struct ProExportFailure {
    ProExportError error;
    // The reader's or writer's own error, when it gave one.
    std::optional<MediaError> cause;
};

// Appends one encoded-ready frame at a time to the writer's video input.
using ProExportVideoAppend = std::function<bool(const MediaPixelBuffer& pixels, const MediaTime& time)>;

// The decoder threads of the export's reader. Each frame thread holds frames
// of its own (at 4K about 12 MB a picture, several pictures a thread), and the
// decoder's own count is one per CPU. The encoders code far slower than three
// threads decode, so more only add memory: a 4K HEVC export peaked about
// 150 MB lower with three than with eight and took as long, and the 1080p
// exports kept their speed.
inline constexpr int kProExportDecoderThreads = 3;

// How far the export's stages run ahead of the encoder, by the bytes of a
// source frame as the reader hands it over. The encoder is the slowest stage,
// so on average every frame held ahead of it only waits: at 4K 10-bit a frame
// is 25 MB, and three decoder threads, three decoded and three graded frames
// ahead held about 150 MB more than two, one and two, for no speed (the two
// threads still decode such a clip several times faster than libx265 codes
// it). A 4K 8-bit frame is 12 MB, and the reader gave it three conversion
// lanes of three frames each: some 14 source frames, 174 MB, were alive at the
// peak of a 4K HEVC export, where one lane copies a frame in a few
// milliseconds against the encoder's tenth of a second or more.
// Graded frames are the exception below 4K: a frame-threaded encoder
// (prores_ks) takes frames in bursts of up to one per encoder thread, and the
// burst is served at once only from frames already graded; each one missing
// leaves an encoder thread idle for a grade. `gradedAhead` frames wait in the
// hand-off (at least one per allowed CPU below 4K), one more is being graded
// and one is at the writer.
struct ProExportStageDepths {
    int decoderThreads = kProExportDecoderThreads;
    std::size_t decodedAhead = 3;
    std::size_t gradedAhead = 6;
    int conversionLanes = 0;  // the reader's own count
};
ProExportStageDepths proExportStageDepths(double sourceFrameBytes);

// The machine the export runs on. Tests replace parts of it.
struct ProExportEnvironment {
    // Free bytes on the volume holding a folder; none when unknown.
    std::function<std::optional<std::int64_t>(const std::filesystem::path& folder)> freeDiskSpace;
    // Asked before the writer's encoder tries the settings, which has the last word.
    WriterAcceptsVideoSettings acceptsVideoSettings = writerNamesColorTags;
    ExportEncoderProbe* encoders = nullptr; // the shared probe when null
    // x264/x265 speed preset.
    std::string encoderPreset = "medium";
    // Replaces grading; the bare pipeline passes frames through unchanged.
    std::optional<ProExportFrameTransform> frameTransform;
    // Wraps the video input's append (to observe or fail it).
    std::function<ProExportVideoAppend(ProExportVideoAppend)> wrapVideoAppend;
    // How the movie's bytes reach its file.
    FileWrites writes = FileWrites::system();
};

// Re-encodes the graded clip into a QuickTime movie at `outputURL`, keeping its
// colour tags, audio, timecode and metadata. The movie is written beside the
// output under a temporary name and moved over it only when complete; on any
// failure or cancellation only that temporary file is removed, so a file
// already at the output is never lost. Blocks until done; cancel through the
// handle from any thread.
std::expected<void, ProExportFailure> exportPro(std::weak_ptr<const LutLoader> loader, const Asset& asset,
                                                const std::filesystem::path& outputURL,
                                                const ProExportRequest& request,
                                                const std::shared_ptr<ProExportHandle>& handle,
                                                const std::function<void(float)>& progress,
                                                const ProExportEnvironment& environment = {});

} // namespace tw
