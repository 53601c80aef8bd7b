#pragma once

#include "Platform/Image/FloatRows.h"
#include "Platform/Image/ImageTypes.h"

namespace tw {

// Where a render by bands puts its rows as they are finished (a coded video
// frame written per band), instead of into one whole float buffer.
class RowSink {
public:
    virtual ~RowSink() = default;

    virtual ImageSize size() const = 0;

    // Every band but the last starts and ends on a multiple of this (4:2:0
    // chroma codes two rows at once); the last ends at the image's bottom.
    virtual int rowAlignment() const { return 1; }

    // Rows [firstRow, endRow), read from `rows` at their image coordinates.
    // Called from several threads at once, for disjoint rows.
    virtual void writeRows(int firstRow, int endRow, const FloatRows& rows) = 0;
};

} // namespace tw
