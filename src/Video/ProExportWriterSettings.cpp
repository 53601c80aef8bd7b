/*
 * Builds the encoder settings for a pro export and settles which colour tags the writer will take.
 * Validation builds the settings from the request, offers them to an acceptance check, and on
 * refusal offers them once more with BT.709 tags. A refusal of the first offer is reported with a
 * text record of the request and source, whether or not the second succeeds. The read format for
 * ungraded frames is derived from the same settings builder, so the two depths agree.
 */
#include "Video/ProExportWriterSettings.h"

#include "Platform/Media/ColorTags.h"
#include "Platform/Media/EncoderCapabilities.h"
#include "Video/ExportEncoderProbe.h"
#include "Video/ExportRateBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tw {

namespace {

constexpr double kKeyFrameIntervalSeconds = 1.5;
constexpr std::string_view kDomain = "ProExport.WriterSettings";

// Converts the interval from seconds to frames: 1/30 s gives 45, and 1001/30000 s gives 44.955,
// rounded to 45. Frames longer than 3 s would round to 0, so the result is held at 1 or more. The
// negated comparison also catches NaN, and 0 is returned for a frame duration that is not
// positive.
int keyFrameInterval(const MediaTime& frameDuration) {
    const double seconds = frameDuration.seconds();
    if (!(seconds > 0)) return 0;
    return std::max(1, static_cast<int>(std::lround(kKeyFrameIntervalSeconds / seconds)));
}

// Fills only the tags that are absent, so a BT.2020 source with no matrix keeps its primaries and
// gets a BT.709 matrix.
ColorTagSet withBT709Defaults(ColorTagSet tags) {
    if (!tags.colorPrimaries) tags.colorPrimaries = std::string(ColorPrimaries::ITU_R_709_2);
    if (!tags.transferFunction) tags.transferFunction = std::string(TransferFunction::ITU_R_709_2);
    if (!tags.yCbCrMatrix) tags.yCbCrMatrix = std::string(YCbCrMatrix::ITU_R_709_2);
    return tags;
}

// Overwrites the three tags even when they are present, unlike withBT709Defaults; whatever else
// the tag set holds is copied through.
ColorTagSet bt709Tags(const ColorTagSet& tags) {
    ColorTagSet bt709 = tags;
    bt709.colorPrimaries = std::string(ColorPrimaries::ITU_R_709_2);
    bt709.transferFunction = std::string(TransferFunction::ITU_R_709_2);
    bt709.yCbCrMatrix = std::string(YCbCrMatrix::ITU_R_709_2);
    return bt709;
}

// %g keeps six significant digits and drops trailing zeros, so 29.97003 is written as 29.97 and
// 30.0 as 30.
std::string decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string flag(bool value) { return value ? "true" : "false"; }

std::string orNil(const std::optional<std::string>& value) { return value.value_or("nil"); }

// The integer form truncates and does not round: 1079.9 becomes 1079. The other form keeps
// fractions, which is how the natural size is recorded.
std::string sizeText(double width, double height, bool asIntegers) {
    if (asIntegers) return std::to_string(static_cast<long long>(width)) + "x" + std::to_string(static_cast<long long>(height));
    return decimal(width) + "x" + decimal(height);
}

// An absent value passes, since there is no name for the writer to fail on.
template <std::size_t N>
bool isOneOf(const std::optional<std::string>& value, const std::string_view (&names)[N]) {
    return !value || std::ranges::find(names, *value) != std::end(names);
}

// Diagnostics name the profile as the code does, not by its stored text.
std::string_view caseName(CurrentBaseLog log) {
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a new profile here. The return after the switch covers values outside the enumerators.
    switch (log) {
    case CurrentBaseLog::regular: return "regular";
    case CurrentBaseLog::appleLog: return "appleLog";
    case CurrentBaseLog::appleLog2: return "appleLog2";
    case CurrentBaseLog::lunaUltra: return "lunaUltra";
    case CurrentBaseLog::goUltra: return "goUltra";
    case CurrentBaseLog::acePro2: return "acePro2";
    case CurrentBaseLog::dLogM: return "dLogM";
    case CurrentBaseLog::pocket4DLog: return "pocket4DLog";
    case CurrentBaseLog::pocket4DLog2: return "pocket4DLog2";
    case CurrentBaseLog::sonySLog2: return "sonySLog2";
    case CurrentBaseLog::sonySLog3Cine: return "sonySLog3Cine";
    }
    return "regular";
}

// The same message goes to the log and to the recorded error; only the error carries the record.
void report(CrashReporter& reporter, int code, const std::map<std::string, std::string>& record) {
    const std::string message = "Pro export writer rejected video settings (code " + std::to_string(code) + ")";
    reporter.log(message);
    reporter.recordError(kDomain, code, message, record);
}

} // namespace

VideoEncoderSettings makeProExportVideoSettings(const ProExportVideoRequest& request) {
    VideoEncoderSettings settings;
    settings.codec = videoCodec(request.codec);
    settings.width = request.width;
    settings.height = request.height;
    settings.frameDuration = request.frameDuration;
    settings.colorTags = withBT709Defaults(request.colorProperties);
    // Fields a branch does not set keep the defaults of VideoEncoderSettings. ProRes therefore
    // gets no average bitrate, buffer size or key-frame interval from here, and the H.264 and HEVC
    // branch leaves the ProRes profile alone.
    switch (request.codec) {
    case ProExportCodec::proRes:
        settings.bitDepth = 10;
        settings.proResProfile = ProResProfile::proRes422HQ;
        settings.maxBitRate = request.bitrate;
        break;
    case ProExportCodec::hevc:
    case ProExportCodec::h264: {
        // The average, ceiling and buffer figures come from one budget for this bitrate and
        // length, so they should be changed together.
        const ExportRateBudget budget = ExportRateBudget::forClip(request.bitrate, request.seconds);
        settings.averageBitRate = budget.averageBitRate;
        settings.maxBitRate = budget.maxBitRate;
        settings.bufferBits = budget.bufferBits;
        settings.initialBufferBits = budget.initialBufferBits;
        settings.keyframeInterval = keyFrameInterval(request.frameDuration);
        // The default preset keeps B-frames (reordering) and, for x264 at
        // 8-bit 4:2:0, the High profile; x265 picks Main or Main 10 from the depth.
        settings.bitDepth = request.codec == ProExportCodec::hevc && request.encode10Bit ? 10 : 8;
        break;
    }
    }
    return settings;
}

MediaPixelFormat proExportReadFormat(const ProExportVideoRequest& request, const ProExportSourceFacts& source,
                                     bool graded) {
    // Grading makes the encoder's depth irrelevant here: an 8-bit source that is not wide is read
    // at 8 bits even for a Main 10 export. Ungraded, that same request reads at 10 bits, and so
    // does a ProRes one.
    const bool tenBit = graded ? source.isWide : makeProExportVideoSettings(request).bitDepth > 8;
    return tenBit ? MediaPixelFormat::yuv420p10 : MediaPixelFormat::yuv420p;
}

// The fields after the colour tags depend on the codec: ProRes shows its profile, the others their
// average bitrate, key-frame interval and depth. Absent tags appear as "nil".
std::string describe(const VideoEncoderSettings& s) {
    std::ostringstream text;
    text << "{codec: " << videoCodecName(s.codec) << ", width: " << s.width << ", height: " << s.height
         << ", frameDuration: " << s.frameDuration.value << "/" << s.frameDuration.timescale
         << ", colorPrimaries: " << orNil(s.colorTags.colorPrimaries)
         << ", transferFunction: " << orNil(s.colorTags.transferFunction)
         << ", yCbCrMatrix: " << orNil(s.colorTags.yCbCrMatrix);
    if (s.codec == VideoCodec::proRes) {
        text << ", profile: " << (s.proResProfile == ProResProfile::proRes422HQ ? "422HQ" : "422");
    } else {
        text << ", averageBitRate: " << s.averageBitRate << ", keyframeInterval: " << s.keyframeInterval
             << ", bitDepth: " << s.bitDepth;
    }
    text << "}";
    return text.str();
}

// Settings are passed in rather than rebuilt, so the caller decides which attempt the record
// describes. Source tags are recorded as loaded, with "nil" for an absent one, while
// video_settings shows the tags after defaults were filled in.
std::map<std::string, std::string> proExportDiagnosticRecord(const VideoEncoderSettings& settings,
                                                             const ProExportVideoRequest& request,
                                                             const ProExportSourceFacts& source) {
    const VideoExportColorMetadata& color = source.colorMetadata;
    return {
        {"video_settings", describe(settings)},
        {"codec", std::string(rawValue(request.codec))},
        {"bitrate", std::to_string(request.bitrate)},
        {"output_size", sizeText(request.width, request.height, true)},
        {"source_size", sizeText(source.croppedSize.width, source.croppedSize.height, true)},
        {"natural_size", sizeText(source.naturalSize.width, source.naturalSize.height, false)},
        {"source_fps", decimal(source.nominalFrameRate)},
        {"source_primaries", orNil(color.colorPrimaries)},
        {"source_transfer", orNil(color.transferFunction)},
        {"source_matrix", orNil(color.yCbCrMatrix)},
        {"is_hdr", flag(color.isHDR())},
        {"source_10bit", flag(color.is10Bit)},
        {"encode_10bit", flag(request.encode10Bit)},
        {"is_wide", flag(source.isWide)},
        {"base_log", std::string(caseName(source.baseLog))},
    };
}

bool writerNamesColorTags(const VideoEncoderSettings& settings) {
    // A tag the media layer cannot name would be written as "unspecified":
    // the file would lose its colour description without anyone noticing.
    static constexpr std::string_view primaries[] = {ColorPrimaries::ITU_R_709_2, ColorPrimaries::EBU_3213,
                                                     ColorPrimaries::SMPTE_C,     ColorPrimaries::ITU_R_2020,
                                                     ColorPrimaries::DCI_P3,      ColorPrimaries::P3_D65};
    static constexpr std::string_view transfers[] = {
        TransferFunction::ITU_R_709_2,   TransferFunction::SMPTE_240M_1995,  TransferFunction::UseGamma,
        TransferFunction::sRGB,          TransferFunction::ITU_R_2020,       TransferFunction::SMPTE_ST_428_1,
        TransferFunction::SMPTE_ST_2084_PQ, TransferFunction::ITU_R_2100_HLG, TransferFunction::Linear};
    static constexpr std::string_view matrices[] = {YCbCrMatrix::ITU_R_709_2, YCbCrMatrix::ITU_R_601_4,
                                                    YCbCrMatrix::SMPTE_240M_1995, YCbCrMatrix::ITU_R_2020};
    const ColorTagSet& tags = settings.colorTags;
    // One unlisted name is enough to refuse the whole set.
    return isOneOf(tags.colorPrimaries, primaries) && isOneOf(tags.transferFunction, transfers) &&
           isOneOf(tags.yCbCrMatrix, matrices);
}

bool writerAcceptsVideoSettings(const VideoEncoderSettings& settings) {
    // The name check comes first and short-circuits, so settings with an unlisted tag do not cost
    // a trial opening of the encoder.
    return writerNamesColorTags(settings) && EncoderProbe::trialOpen(settings);
}

std::expected<ProExportVideoSettings, ProExportError> validateProExportVideoSettings(
    const ProExportVideoRequest& request, const ProExportSourceFacts& source,
    const WriterAcceptsVideoSettings& accepts, CrashReporter& reporter) {
    VideoEncoderSettings settings = makeProExportVideoSettings(request);
    if (accepts(settings)) return ProExportVideoSettings{std::move(settings), false};

    // Taken before the tags are replaced, so the report shows the settings that were refused and
    // not the BT.709 fallback.
    const auto record = proExportDiagnosticRecord(settings, request, source);
    // Only the colour tags change for the second attempt. A refusal caused by something else, such
    // as the size, is not cured by it and normally ends as code 2.
    settings.colorTags = bt709Tags(settings.colorTags);
    const bool fallbackAccepted = accepts(settings);
    // Reported before the outcome is returned, so an export that goes on with BT.709 tags still
    // leaves a code 1 entry.
    report(reporter, fallbackAccepted ? 1 : 2, record);
    if (!fallbackAccepted) return std::unexpected(ProExportError{ProExportError::Code::writerRejectedSettings});
    return ProExportVideoSettings{std::move(settings), true};
}

} // namespace tw
