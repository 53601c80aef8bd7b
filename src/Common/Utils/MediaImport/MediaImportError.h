#pragma once

#include <string>
#include <string_view>

namespace tw {

// Why a parked photo or clip could not become a project; each case names the
// file the user handed in.
struct MediaImportError {
    enum class Code {
        unreadableImage,  // the photo does not decode
        unsupportedVideo, // the clip is not playable, has no video track or gives no frame
    };

    Code code = Code::unreadableImage;
    std::string originalFileName;

    static MediaImportError unreadableImage(std::string fileName) { return {Code::unreadableImage, std::move(fileName)}; }
    static MediaImportError unsupportedVideo(std::string fileName) { return {Code::unsupportedVideo, std::move(fileName)}; }

    std::string_view descriptionKey() const;
    // The localised text with the file name in its one placeholder.
    std::string errorDescription() const;

    friend bool operator==(const MediaImportError&, const MediaImportError&) = default;
};

} // namespace tw
