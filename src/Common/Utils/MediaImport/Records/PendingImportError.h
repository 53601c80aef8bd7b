#pragma once

#include <string>

namespace tw {

// A handed-in file that is neither a photo nor a video.
struct PendingImportError {
    enum class Code { unsupportedType };

    Code code = Code::unsupportedType;
    std::string fileName;

    static PendingImportError unsupportedType(std::string fileName) { return {Code::unsupportedType, std::move(fileName)}; }

    // Fixed English, as other programs of the app group show it too.
    std::string description() const { return fileName + " is not a supported photo or video."; }

    friend bool operator==(const PendingImportError&, const PendingImportError&) = default;
};

} // namespace tw
