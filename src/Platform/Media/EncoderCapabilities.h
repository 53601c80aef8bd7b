#pragma once

#include "Platform/Media/VideoEncoderSettings.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tw {

struct EncoderCapabilities {
    bool hasHEVC = false;    // libx265
    bool hasH264 = false;    // libx264
    bool hasProRes = false;  // prores_ks
    bool hasAAC = false;
    bool supportsMain10Encode = false;
    // The largest size of the probe ladder each encoder opened at (0 x 0: none).
    struct Size {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    Size maxHEVCSize;
    Size maxH264Size;
    Size maxProResSize;
};

// Which encoders this FFmpeg build has and what they accept, by opening them.
// Answers are cached per (codec, bit depth, size, rate); the trial is
// injectable so tests need no real encoder.
class EncoderProbe {
public:
    using Trial = std::function<bool(const VideoEncoderSettings&)>;
    using Lookup = std::function<bool(const char* encoderName)>;

    EncoderProbe();  // FFmpeg's encoders
    EncoderProbe(Trial trial, Lookup lookup);

    bool canEncode(VideoCodec codec, int width, int height, int fps, int bitDepth = 8);
    // Probed once, then kept.
    EncoderCapabilities capabilities();

    // Opens (and closes) a real encoder with these settings.
    static bool trialOpen(const VideoEncoderSettings& settings);
    static bool encoderExists(const char* encoderName);

private:
    EncoderCapabilities::Size largest(VideoCodec codec);

    Trial trial_;
    Lookup lookup_;
    std::mutex lock_;
    std::map<std::string, bool> answers_;
    std::optional<EncoderCapabilities> cached_;
};

} // namespace tw
