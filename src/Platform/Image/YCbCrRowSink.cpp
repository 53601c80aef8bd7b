#include "Platform/Image/YCbCrRowSink.h"

namespace tw {

std::expected<YCbCrRowSink, YCbCrError> YCbCrRowSink::make(const YCbCrEncoder& encoder,
                                                           const MutableYCbCrPlanes& planes) {
    if (auto checked = encoder.check(planes); !checked) return std::unexpected(checked.error());
    return YCbCrRowSink(encoder, planes);
}

void YCbCrRowSink::writeRows(int firstRow, int endRow, const FloatRows& rows) {
    encoder_->encodeRows(rows, firstRow, endRow, planes_);
}

} // namespace tw
