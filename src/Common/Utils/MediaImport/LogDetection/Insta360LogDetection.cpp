#include "Common/Utils/MediaImport/LogDetection/Insta360LogDetection.h"

#include "Common/Utils/MediaImport/LogDetection/ReadOnlyFile.h"

#include <algorithm>
#include <string>

namespace tw {

namespace {

constexpr std::string_view acceptedProfile = "I_Log";

bool isPrintable(std::span<const std::uint8_t> run) {
    return std::all_of(run.begin(), run.end(), [](std::uint8_t b) { return b >= 0x20 && b <= 0x7E; });
}

// A printable run of `minimum`...`maximum` bytes whose one-byte length sits at `lengthAt`.
std::optional<std::string> printableRun(std::span<const std::uint8_t> b, std::size_t lengthAt, std::size_t minimum,
                                        std::size_t maximum) {
    if (lengthAt >= b.size()) return std::nullopt;
    const std::size_t length = b[lengthAt];
    if (length < minimum || length > maximum || length > b.size() - lengthAt - 1) return std::nullopt;
    const auto run = b.subspan(lengthAt + 1, length);
    if (!isPrintable(run)) return std::nullopt;
    return std::string(run.begin(), run.end());
}

} // namespace

std::optional<CurrentBaseLog> insta360LogInTrailer(std::span<const std::uint8_t> b) {
    // The trailer is protocol-buffer data; its keys for the profile (field 22)
    // and the model (field 2), each with a one-byte length, are searched for
    // rather than parsed, and runs inside other runs count too.
    std::optional<std::string> profile;
    std::optional<std::string> model;
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
        if (i + 2 < b.size() && b[i] == 0xB2 && b[i + 1] == 0x01)
            if (auto run = printableRun(b, i + 2, 1, 32)) profile = std::move(run);
        if (!model && b[i] == 0x12) model = printableRun(b, i + 1, 4, 40);
    }
    if (profile != acceptedProfile || !model) return std::nullopt;
    if (*model == "Insta360 Luna Ultra") return CurrentBaseLog::lunaUltra;
    if (*model == "Insta360 Ace Pro 2") return CurrentBaseLog::acePro2;
    return std::nullopt;
}

std::optional<CurrentBaseLog> detectInsta360Log(const std::filesystem::path& url) {
    if (url.empty()) return std::nullopt;
    const auto file = ReadOnlyFile::open(url);
    if (!file) return std::nullopt;
    const auto size = file->size();
    if (!size || *size < insta360TrailerMarker.size()) return std::nullopt;
    const auto marker = file->read(*size - insta360TrailerMarker.size(), insta360TrailerMarker.size());
    if (!marker || !std::equal(marker->begin(), marker->end(), insta360TrailerMarker.begin(), insta360TrailerMarker.end()))
        return std::nullopt;
    const std::uint64_t start = *size < insta360TrailerWindow ? 0 : *size - insta360TrailerWindow;
    const auto window = file->read(start, insta360TrailerWindow);
    if (!window || window->empty()) return std::nullopt;
    return insta360LogInTrailer(*window);
}

} // namespace tw
