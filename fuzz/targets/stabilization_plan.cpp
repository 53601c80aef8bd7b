// The stabilisation document, read as a project load reads it, and the warp
// plan that rendering builds from its analysis at the stored strength. A
// stored analysis may come from anywhere; the plan must still be one finite
// matrix per analysed frame, a crop scale that zooms in, and a warp for each
// frame time.
#include "FuzzSupport.h"

#include "Persistence/Codecs/StabilizationCodec.h"
#include "Stabilization/StabilizationPlan.h"

#include <cmath>

namespace {

using namespace tw;

bool finite(const Matrix3x3& matrix) {
    for (double v : matrix.m)
        if (!std::isfinite(v)) return false;
    return true;
}

void checkPlan(const StabilizationAnalysis& analysis, StabilizationStrength strength, bool lock) {
    const auto plan = StabilizationPlan::compute(analysis, strength, lock);
    FUZZ_CHECK(plan);
    FUZZ_CHECK(plan->times() == analysis.times());
    FUZZ_CHECK(plan->matrices().size() == plan->times().size());
    FUZZ_CHECK(std::isfinite(plan->cropScale()) && plan->cropScale() >= 1);
    FUZZ_CHECK(plan->aspect() == analysis.aspect());
    for (const Matrix3x3& matrix : plan->matrices()) FUZZ_CHECK(finite(matrix));
    for (double t : plan->times()) {
        if (!std::isfinite(t)) continue;
        FUZZ_CHECK(plan->matrix(t));
        FUZZ_CHECK(plan->warp(t));
    }
    FUZZ_CHECK(!plan->matrix(std::nan("")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StabilizationCodecMemo memo;
    StabilizationCodec codec;
    codec.memo = &memo;
    const auto state = codec.decode(Bytes(data, data + size));
    if (!state || !state->analysis) return 0;
    const StabilizationAnalysis& analysis = *state->analysis;
    const auto& f = analysis.fields();
    const std::size_t n = analysis.times().size();
    FUZZ_CHECK(f.dx.size() == n && f.dy.size() == n && f.dAngle.size() == n);
    FUZZ_CHECK(std::isfinite(analysis.aspect()) && analysis.aspect() > 0);
    checkPlan(analysis, state->strength, state->lockCamera);
    return 0;
}
