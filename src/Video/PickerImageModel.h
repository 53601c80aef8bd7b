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

    // Only bytes that decode as a picture are taken. A positive
    // `reducedDecodeFloor` lets a JPEG whose bytes are kept as they came be
    // decoded reduced in its DCT, its longer side kept at least that long, for a
    // caller that needs no more of it (ImageDecodeOptions::reducedDecodeFloor);
    // bytes of a kind the store does not take are decoded whole, since the
    // picture is what gets stored for them.
    static std::expected<PickerImageModel, TransferError> fromData(Bytes data, int reducedDecodeFloor = 0);
};

// The lower-case extension of the picture the bytes hold, when the project
// store accepts that kind of file.
std::optional<std::string> imageFileExtension(std::span<const std::uint8_t> data);

} // namespace tw
