/*
 * Searches a clip's metadata for a focal length, going from sources already at hand to one that
 * needs a reader. Movie and track items are converted to the timed form so that one search serves
 * both, lens-model texts are scanned with a pattern, and timed samples are read only when the rest
 * gave nothing. Candidates from each source pass the same range check, and an unusable value lets
 * the search go on instead of ending it.
 */
#include "Stabilization/StabilizationLensFocalLength.h"

#include "Platform/Media/MediaReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace tw {

namespace {

constexpr int kTimedSamples = 8;

// The lambda takes unsigned char because `std::tolower` is undefined for negative values, which
// plain char can hold for non-ASCII bytes.
std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isFocalLengthItem(std::string_view identifier) {
    const std::string id = lowered(identifier);
    return contains(id, "focal_length.35mm") || contains(id, "focallength35mm");
}

bool isLensModelItem(std::string_view identifier) {
    const std::string id = lowered(identifier);
    // This key would also match "lens_model" below, so it has to be ruled out first.
    if (contains(id, "quicktime.camera.lens_model")) return false;
    return contains(id, "lenstype") || contains(id, "lens_model") || contains(id, "lensmodel");
}

// NaN fails both range comparisons and infinity the upper one, so neither gets through as a focal
// length.
std::optional<double> usable(std::optional<double> v) {
    return v && StabilizationLensFocalLength::isUsable(*v) ? v : std::nullopt;
}

std::string trimmed(std::string s) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    // The reverse search stops at the last non-space character and `base()` points just past it.
    // For an all-space text the line above has already emptied the string, and this erases
    // nothing.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

std::optional<double> timedFocalLength(const Asset& asset) {
    const auto tracks = asset.tracks(MediaType::metadata);
    if (tracks.empty()) return std::nullopt;
    const int trackID = tracks.front().trackID;
    // Samples can't be interpreted without the key table from the track's sample entry, so a
    // missing or unreadable table ends the search before a reader is made.
    const auto entry = TimedMetadataKeyTable::sampleEntry(asset.url(), trackID);
    const auto table = entry ? TimedMetadataKeyTable::parse(*entry) : std::nullopt;
    if (!table) return std::nullopt;
    auto reader = MediaReader::make(asset);
    if (!reader) return std::nullopt;
    auto output = (*reader)->addPassThroughOutput(trackID);
    if (!output || !(*reader)->startReading()) return std::nullopt;
    std::optional<double> found;
    for (int i = 0; i < kTimedSamples && !found; ++i) {
        const auto sample = (*output)->copyNextSample();
        if (!sample) break;
        for (const TimedMetadataItem& item : table->items(sample->data)) {
            if (!contains(lowered(item.identifier), "focal_length.35mm")) continue;
            // An unusable number clears `found` again, so the remaining items and samples are
            // still tried.
            if ((found = usable(item.numberValue))) break;
        }
    }
    (*reader)->cancelReading();
    return found;
}

} // namespace

bool StabilizationLensFocalLength::isUsable(double millimetres) { return millimetres >= 8 && millimetres <= 400; }

std::optional<double> StabilizationLensFocalLength::parseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "35" gives 35, "35 mm" gives none.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> StabilizationLensFocalLength::focalLength(std::span<const TimedMetadataItem> items) {
    // Item order comes before the kind of value: usable text in an earlier item beats a number in
    // a later one.
    for (const TimedMetadataItem& item : items) {
        if (!isFocalLengthItem(item.identifier)) continue;
        if (const auto n = usable(item.numberValue)) return n;
        if (item.stringValue)
            if (const auto t = usable(parseNumber(*item.stringValue))) return t;
    }
    return std::nullopt;
}

std::optional<double> StabilizationLensFocalLength::focalLength(std::span<const MetadataItem> items) {
    std::vector<TimedMetadataItem> converted;
    // The empty number sends each item down the text branch of the other overload.
    for (const MetadataItem& item : items) converted.push_back({item.identifier(), std::nullopt, item.value});
    return focalLength(converted);
}

std::optional<double> StabilizationLensFocalLength::lensModelFocalLength(std::span<const MetadataItem> items) {
    static const std::regex pattern(R"((\d+(\.\d+)?)\s*mm)", std::regex::icase);
    for (const MetadataItem& item : items) {
        if (!isLensModelItem(item.identifier())) continue;
        std::smatch match;
        // Only the first match in a text counts. "4.2mm" is below the usable range, so the search
        // moves on to the next item.
        if (!std::regex_search(item.value, match, pattern)) continue;
        std::string text = lowered(match.str());
        // `parseNumber` wants a bare number: "70 MM" is lowered, loses its unit to become "70 "
        // and is then trimmed to "70".
        for (std::size_t at; (at = text.find("mm")) != std::string::npos;) text.erase(at, 2);
        if (const auto v = usable(parseNumber(trimmed(text)))) return v;
    }
    return std::nullopt;
}

std::optional<double> StabilizationLensFocalLength::loadFocalLength(const Asset& asset) {
    if (const auto v = focalLength(asset.metadata())) return v;
    const auto video = asset.tracks(MediaType::video);
    if (!video.empty())
        if (const auto v = focalLength(video.front().metadata)) return v;
    if (const auto v = lensModelFocalLength(asset.metadata())) return v;
    return timedFocalLength(asset);
}

} // namespace tw
