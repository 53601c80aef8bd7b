#pragma once

#include "Platform/Foundation/UUID.h"
#include "Rendering/Crop/Matrix3x3.h"
#include "Rendering/Crop/StabilizationWarp.h"
#include "Stabilization/StabilizationTrajectory.h"
#include "Stabilization/State/StabilizationAnalysis.h"
#include "Stabilization/State/StabilizationStrength.h"

#include <memory>
#include <optional>
#include <vector>

namespace tw {

// What rendering needs of a stabilised clip: one warp matrix per analysed
// frame time, the crop scale that hides the moved borders, and the lens
// coefficient and aspect the crop warp applies them with. Immutable; shared
// between previews, exports and the composition's render threads.
//
// The matrices act on row vectors (u, v, 1) of unit frame coordinates (0 ... 1
// across width and height), translation in the third row: (u, v, 1)·M is the
// source point an output point samples. `warp(at:)` hands them to the crop warp,
// which converts them to its own form.
class StabilizationPlan {
public:
    struct CacheKey {
        UUID analysis;
        StabilizationStrength strength = StabilizationStrength::off;
        bool lock = false;
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };

    StabilizationPlan(std::vector<double> times, std::vector<Matrix3x3> matrices, double cropScale, double lensK1,
                      double aspect);

    const std::vector<double>& times() const { return times_; }
    const std::vector<Matrix3x3>& matrices() const { return matrices_; }
    double cropScale() const { return cropScale_; }
    double lensK1() const { return lensK1_; }
    double aspect() const { return aspect_; }

    // The matrix of the frame nearest `seconds` (the earlier one on a tie);
    // none for a non-finite time, no frames, or a time more than one mean
    // frame interval (1/30 s with one frame) beyond the analysed range.
    // Frames are never blended: a warp belongs to one analysed frame.
    std::optional<Matrix3x3> matrix(double seconds) const;
    std::optional<StabilizationWarp> warp(double seconds) const;

    // The cached plan, built first if needed. None at strength off or without
    // an analysis. One plan is built at a time; at most four are kept.
    static std::shared_ptr<const StabilizationPlan> buildWarps(StabilizationStrength strength,
                                                               const SharedStabilizationAnalysis& analysis,
                                                               bool lockCamera);
    // The cache lookup alone; never builds.
    static std::shared_ptr<const StabilizationPlan> cachedPlan(StabilizationStrength strength,
                                                               const SharedStabilizationAnalysis& analysis,
                                                               bool lockCamera);

    static constexpr double kBaseWindowSeconds = 0.67;
    static std::shared_ptr<const StabilizationPlan> compute(const StabilizationAnalysis& analysis,
                                                            StabilizationStrength strength, bool lockCamera,
                                                            double baseWindow = kBaseWindowSeconds);

    // The row-vector matrix of one correction: output point p samples the
    // source at N⁻¹(L⁻¹(N(p) ÷ cropScale − (x, y))), N taking unit coordinates
    // to centred frame coordinates.
    static Matrix3x3 frameMatrix(const StabilizationTrajectory::Correction& correction, double cropScale,
                                 double aspect);

private:
    std::vector<double> times_;
    std::vector<Matrix3x3> matrices_;
    double cropScale_ = 1;
    double lensK1_ = 0;
    double aspect_ = 1;
};

} // namespace tw
