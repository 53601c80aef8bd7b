#include "Common/Utils/MediaImport/LogDetection/SonyLogDetection.h"

#include "Common/Utils/MediaImport/LogDetection/CameraUnitItemCollector.h"
#include "Common/Utils/MediaImport/LogDetection/MP4.h"
#include "Common/Utils/MediaImport/LogDetection/ReadOnlyFile.h"
#include "Common/Utils/MediaImport/LogDetection/XMLParser.h"

#include <algorithm>
#include <string_view>

namespace tw {

namespace {

constexpr std::string_view startMarker = "<NonRealTimeMeta";
constexpr std::string_view endMarker = "</NonRealTimeMeta>";

// A real clip has a handful of top-level boxes; a file made of millions of
// tiny ones is not a camera clip and is not walked to its end.
constexpr int largestTopLevelBoxCount = 65536;

std::optional<std::vector<std::uint8_t>> documentIn(const std::vector<std::uint8_t>& payload) {
    const auto start = std::search(payload.begin(), payload.end(), startMarker.begin(), startMarker.end());
    if (start == payload.end()) return std::nullopt;
    const auto end = std::search(start, payload.end(), endMarker.begin(), endMarker.end());
    if (end == payload.end()) return std::nullopt;
    return std::vector<std::uint8_t>(start, end + static_cast<std::ptrdiff_t>(endMarker.size()));
}

struct BoxHeader {
    std::string type;
    std::uint64_t size = 0;
    std::uint64_t headerSize = 8;
};

// The header at `pos`, checked against the end of the file; none when it breaks the rules.
std::optional<BoxHeader> headerAt(const ReadOnlyFile& file, std::uint64_t pos, std::uint64_t fileSize) {
    const auto bytes = file.read(pos, 16);
    if (!bytes || bytes->size() < 8) return std::nullopt;
    BoxHeader header{MP4::fourCC(*bytes, 4), MP4::readUInt32(*bytes, 0), 8};
    if (header.size == 0) {
        header.size = fileSize - pos;
    } else if (header.size == 1) {
        if (bytes->size() < 16) return std::nullopt;
        header.size = (std::uint64_t{MP4::readUInt32(*bytes, 8)} << 32) | MP4::readUInt32(*bytes, 12);
        header.headerSize = 16;
    }
    if (header.size < header.headerSize || header.size > fileSize - pos) return std::nullopt;
    return header;
}

} // namespace

std::optional<std::vector<std::uint8_t>> nonRealTimeMetaXML(const std::filesystem::path& url) {
    const auto file = ReadOnlyFile::open(url);
    if (!file) return std::nullopt;
    const std::uint64_t size = file->size().value_or(0);
    std::uint64_t pos = 0;
    for (int count = 0; count < largestTopLevelBoxCount && size >= 8 && pos <= size - 8; ++count) {
        const auto header = headerAt(*file, pos, size);
        if (!header) return std::nullopt;
        const std::uint64_t payloadSize = header->size - header->headerSize;
        if (header->type == "meta" && payloadSize <= largestCameraMetaPayload) {
            const auto payload = file->read(pos + header->headerSize, static_cast<std::size_t>(payloadSize));
            if (payload)
                if (auto document = documentIn(*payload)) return document;
        }
        pos += header->size;
    }
    return std::nullopt;
}

std::optional<CurrentBaseLog> detectSonyLog(const std::filesystem::path& url) {
    if (url.empty()) return std::nullopt;
    const auto xml = nonRealTimeMetaXML(url);
    if (!xml) return std::nullopt;
    CameraUnitItemCollector collector;
    // Items collected before a parse error still count.
    XMLParser::parse(std::string_view(reinterpret_cast<const char*>(xml->data()), xml->size()), collector);
    const auto gamma = collector.items.find("CaptureGammaEquation");
    if (gamma == collector.items.end()) return std::nullopt;
    std::string value = gamma->second;
    std::transform(value.begin(), value.end(), value.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (value.starts_with("s-log3")) return CurrentBaseLog::sonySLog3Cine;
    if (value.starts_with("s-log2")) return CurrentBaseLog::sonySLog2;
    return std::nullopt;
}

} // namespace tw
