#pragma once

#include "Platform/Image/FloatRows.h"
#include "Platform/Image/ImageTypes.h"

#include <cstdint>

namespace tw {

// Source pixels made on demand, a band of rows at a time (a coded video frame
// decoded per band), so a render that works in bands never holds the whole
// source as floats. An image over one is a source node like any other; a render
// that needs it whole reads every row into one of its own buffers.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual ImageSize size() const = 0;

    // Rows [firstRow, endRow) in the working space, written to `into` at their
    // image coordinates (`into` may hold only those rows, or the whole image).
    // Called from several threads at once, each into rows of its own (two
    // bands that read the same rows may each ask for them).
    virtual void readRows(int firstRow, int endRow, const MutableFloatRows& into) const = 0;

    // A source whose pixels already lie in memory as IEEE halves, row after
    // row (four a pixel, no gaps), answers with the first: a pass then turns
    // each span it reads into floats itself, straight into the span's scratch,
    // with no rows read for it first. Null for every other source.
    virtual const std::uint16_t* halfPixels() const { return nullptr; }
};

} // namespace tw
