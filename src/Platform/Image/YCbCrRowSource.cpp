#include "Platform/Image/YCbCrRowSource.h"

namespace tw {

std::expected<std::shared_ptr<const YCbCrRowSource>, YCbCrError> YCbCrRowSource::make(const YCbCrDecoder& decoder,
                                                                                       const YCbCrPlanes& planes) {
    if (auto checked = decoder.check(planes); !checked) return std::unexpected(checked.error());
    return std::shared_ptr<const YCbCrRowSource>(new YCbCrRowSource(decoder, planes));
}

void YCbCrRowSource::readRows(int firstRow, int endRow, const MutableFloatRows& into) const {
    decoder_.decodeRows(planes_, firstRow, endRow, into);
}

} // namespace tw
