#pragma once

#include "Platform/Image/RowSink.h"
#include "Platform/Image/YCbCrEncoder.h"

#include <expected>

namespace tw {

// Coded planes as the target of a render by bands: each finished band is coded
// into them right away. Borrows the encoder and the planes.
class YCbCrRowSink final : public RowSink {
public:
    static std::expected<YCbCrRowSink, YCbCrError> make(const YCbCrEncoder& encoder, const MutableYCbCrPlanes& planes);

    ImageSize size() const override { return {planes_.layout.width, planes_.layout.height}; }
    int rowAlignment() const override { return planes_.layout.sampling == ChromaSampling::yuv420 ? 2 : 1; }
    void writeRows(int firstRow, int endRow, const FloatRows& rows) override;

private:
    YCbCrRowSink(const YCbCrEncoder& encoder, const MutableYCbCrPlanes& planes) : encoder_(&encoder), planes_(planes) {}

    const YCbCrEncoder* encoder_;
    MutableYCbCrPlanes planes_;
};

} // namespace tw
