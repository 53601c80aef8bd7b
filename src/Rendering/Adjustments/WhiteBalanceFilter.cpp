/*
 * Either returns the input untouched or describes one kernel pass. The tint arrives as matrix rows
 * fetched from the shared cache, while the temperature travels as a plain number that the kernel
 * turns into red and blue gains.
 */
#include "Rendering/Adjustments/WhiteBalanceFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/WhiteBalanceMatrix.h"

#include <cmath>

namespace tw {

namespace {

bool fitsFloat(double value) { return std::fabs(value) < 3.0e38; } // false for NaN too

} // namespace

WhiteBalanceFilter::WhiteBalanceFilter() { registerAdjustmentKernels(); }

Image WhiteBalanceFilter::outputImage() const {
    if (!inputImage) return {};
    if (!fitsFloat(temperature) || !fitsFloat(tint)) return inputImage;
    const auto t = static_cast<float>(temperature);
    // Identity rows, sent as they are when only the temperature is set; params[1] then stays 0 and
    // the kernel leaves the rows unread.
    WhiteBalanceMatrix::Rows rows{{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    Float4 params{t, 0, 0, 0};
    if (tint != 0) {
        rows = WhiteBalanceMatrix::shared().tintRows(tint);
        params[1] = 1;
    } else if (temperature == 0) {
        return inputImage;
    }
    return applyKernel(kernel::whiteBalance, {inputImage},
                       {{"row0", rows[0]}, {"row1", rows[1]}, {"row2", rows[2]}, {"params", params}},
                       inputImage.size(), outputPixelFormat);
}

} // namespace tw
