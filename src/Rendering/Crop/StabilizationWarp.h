#pragma once

#include "Rendering/Crop/Matrix3x3.h"

namespace tw {

// The stabilisation correction of one video frame, as the crop warp renders it:
// `matrix` acts on column vectors (x, y, 1) of normalised frame coordinates and
// maps output points to source points, like the crop's own matrix.
struct StabilizationWarp {
    Matrix3x3 matrix;
    double lensK1 = 0; // radial lens coefficient; exactly 0 means no lens term
    double aspect = 1; // frame width over height

    // The stabilisation analysis keeps its matrices for row vectors, (u, v, 1)
    // times M, with the translation in the third row. This is the one place that
    // convention is converted: the column-vector form is the transpose, so
    // (u, v, 1)·M equals (Mᵀ·(u, v, 1)ᵀ)ᵀ. Build every warp through here.
    static StabilizationWarp fromRowVectorMatrix(const Matrix3x3& rowVectorMatrix, double lensK1, double aspect) {
        return {rowVectorMatrix.transposed(), lensK1, aspect};
    }

    bool hasLensTerm() const { return lensK1 != 0.0; }

    friend bool operator==(const StabilizationWarp&, const StabilizationWarp&) = default;
};

} // namespace tw
