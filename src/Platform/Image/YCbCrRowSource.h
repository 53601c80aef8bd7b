#pragma once

#include "Platform/Image/RowSource.h"
#include "Platform/Image/YCbCrDecoder.h"

#include <expected>
#include <memory>

namespace tw {

// A coded frame as a source made by rows: each band a render reads is decoded
// from the planes right then, so the frame is never held whole as floats.
// Borrows the decoder and the planes: both must outlive every render of it.
class YCbCrRowSource final : public RowSource {
public:
    static std::expected<std::shared_ptr<const YCbCrRowSource>, YCbCrError> make(const YCbCrDecoder& decoder,
                                                                                 const YCbCrPlanes& planes);

    ImageSize size() const override { return {planes_.layout.width, planes_.layout.height}; }
    void readRows(int firstRow, int endRow, const MutableFloatRows& into) const override;

private:
    YCbCrRowSource(const YCbCrDecoder& decoder, const YCbCrPlanes& planes) : decoder_(decoder), planes_(planes) {}

    const YCbCrDecoder& decoder_;
    YCbCrPlanes planes_;
};

} // namespace tw
