#pragma once

#include "Platform/Foundation/FileIO.h"
#include "Platform/Image/IO/DecodedImage.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace tw {

struct TransferError {
    enum class Code { importFailed };
    Code code = Code::importFailed;
    std::string detail;  // the decoder's words, for the log

    // Localised ("Localizable" table).
    std::string description() const;
};

// A photo the picker handed over: the decoded picture and the bytes it came as.
struct PickerImageModel {
    DecodedImage image;
    Bytes data;

    // Only bytes that decode as a picture are taken.
    static std::expected<PickerImageModel, TransferError> fromData(Bytes data);
};

// The lower-case extension of the picture the bytes hold, when the project
// store accepts that kind of file.
std::optional<std::string> imageFileExtension(std::span<const std::uint8_t> data);

} // namespace tw
