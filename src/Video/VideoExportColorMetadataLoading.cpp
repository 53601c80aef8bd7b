/*
 * Derives a video's colour tags, bit depth and high frame rate flag from its format descriptions.
 * The loaders narrow step by step from file to asset to first video track, and all end in
 * makeVideoExportColorMetadata. Bit depth comes from isTenBit, which prefers a stated depth and
 * otherwise looks at the codec and its configuration bytes.
 */
#include "Video/VideoExportColorMetadataLoading.h"

#include "Platform/Media/ColorTags.h"
#include "Video/H264BitDepth.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tw {

// Tag strings are copied into the metadata untranslated, so its constants must equal the
// platform's; a mismatch stops the build.
static_assert(VideoExportColorMetadata::primariesBT709 == ColorPrimaries::ITU_R_709_2);
static_assert(VideoExportColorMetadata::transferPQ == TransferFunction::SMPTE_ST_2084_PQ);
static_assert(VideoExportColorMetadata::transferHLG == TransferFunction::ITU_R_2100_HLG);

namespace {

constexpr std::array<std::string_view, 8> proResTypes{"ap4x", "ap4h", "apch", "apcn", "apcs", "apco", "aprh", "aprn"};
constexpr std::array<std::string_view, 3> knownMatrices{YCbCrMatrix::ITU_R_2020, YCbCrMatrix::ITU_R_709_2,
                                                        YCbCrMatrix::ITU_R_601_4};
// H.264 profile numbers that permit more than 8 bits. They permit it without requiring it, so they
// serve only when the parameter set yields no depth.
constexpr std::array<int, 3> highBitProfiles{110, 122, 244};

template <typename Range, typename T>
bool contains(const Range& range, const T& value) {
    return std::ranges::find(range, value) != std::ranges::end(range);
}

// The span views bytes owned by the description, which must outlive it. A missing atom gives an
// empty span.
std::span<const std::uint8_t> atom(const FormatDescription& d, const std::string& name) {
    const auto it = d.extensionAtoms.find(name);
    return it == d.extensionAtoms.end() ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>(it->second);
}

bool isTenBitH264(const FormatDescription& d) {
    std::span<const std::uint8_t> avcC = atom(d, "avcC");
    if (avcC.empty()) avcC = d.extradata;
    // A depth read from the parameter set is final, even when it is 8 under a high-bit profile.
    if (const auto sps = firstSequenceParameterSet(avcC))
        if (const auto depth = h264SequenceParameterSetBitDepth(*sps)) return *depth > 8;
    // Looks up the atom again because avcC may by now hold the extradata, which the profile test
    // does not use. Byte 1 of the record is the profile.
    const auto record = atom(d, "avcC");
    return record.size() >= 2 && contains(highBitProfiles, static_cast<int>(record[1]));
}

bool isTenBitHEVC(const FormatDescription& d) {
    const auto hvcC = atom(d, "hvcC");
    if (hvcC.empty()) return false;
    // The low five bits of byte 1 are the profile, so 0x22 gives 2, Main 10. The low three bits of
    // byte 17 are the luma depth minus 8, so 2 there means 10 bits. Each size check guards the
    // byte read after it.
    return (hvcC.size() >= 2 && (hvcC[1] & 0x1F) == 2) || (hvcC.size() >= 18 && (hvcC[17] & 7) != 0);
}

} // namespace

bool isTenBit(const FormatDescription& description) {
    // A stated depth settles the matter both ways: 8 gives false even for a ProRes type.
    if (description.bitsPerComponent) return *description.bitsPerComponent > 8;
    if (contains(proResTypes, std::string_view(description.mediaSubType))) return true;
    if (description.mediaSubType == "avc1") return isTenBitH264(description);
    if (description.mediaSubType == "hvc1") return isTenBitHEVC(description);
    return false;
}

VideoExportColorMetadata makeVideoExportColorMetadata(std::span<const FormatDescription> formatDescriptions, bool isHFR) {
    VideoExportColorMetadata metadata;
    metadata.isHFR = isHFR;
    for (const FormatDescription& d : formatDescriptions) {
        const ColorTagSet& tags = d.colorTags;
        if (!tags.colorPrimaries && !tags.transferFunction && !tags.yCbCrMatrix) continue;
        metadata.colorPrimaries = tags.colorPrimaries;
        metadata.transferFunction = tags.transferFunction;
        metadata.yCbCrMatrix = tags.yCbCrMatrix;
        // Only an unknown matrix is replaced; a missing one stays missing.
        if (metadata.yCbCrMatrix && !contains(knownMatrices, std::string_view(*metadata.yCbCrMatrix)))
            metadata.yCbCrMatrix = std::string(tags.colorPrimaries == ColorPrimaries::ITU_R_2020 ? YCbCrMatrix::ITU_R_2020
                                                                                                 : YCbCrMatrix::ITU_R_709_2);
        metadata.is10Bit = isTenBit(d);
        return metadata;
    }
    // Reached only when no description has a colour tag, so one deep description is enough.
    metadata.is10Bit = std::ranges::any_of(formatDescriptions, isTenBit);
    return metadata;
}

VideoExportColorMetadata loadVideoExportColorMetadata(const AssetTrack& track) {
    // The limit sits above 60 so that a track measured slightly over 60 is not marked as high
    // frame rate.
    return makeVideoExportColorMetadata(track.formatDescriptions, track.nominalFrameRate > 61);
}

VideoExportColorMetadata loadVideoExportColorMetadata(const Asset& asset) {
    const auto videos = asset.tracks(MediaType::video);
    return videos.empty() ? VideoExportColorMetadata{} : loadVideoExportColorMetadata(videos.front());
}

std::expected<VideoExportColorMetadata, MediaError> loadVideoExportColorMetadata(const std::filesystem::path& file) {
    auto asset = Asset::open(file);
    if (!asset) return std::unexpected(asset.error());
    return loadVideoExportColorMetadata(*asset);
}

} // namespace tw
