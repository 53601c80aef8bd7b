#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

// The stored result of one motion analysis of a clip. Immutable and shared:
// states and their copies hold the same instance, so copying a project for
// undo never copies the per-frame arrays.
class StabilizationAnalysis {
public:
    // The generation analyses are made in today; older ones are made again.
    static constexpr std::int64_t kCurrentFrameTiming = 6;

    struct Fields {
        UUID id;
        double aspect = 1;          // frame width over height
        std::vector<double> times;  // seconds, ascending, n entries
        std::vector<float> dx;      // per-frame translation in frame heights; n entries
        std::vector<float> dy;      // n entries
        std::vector<float> dAngle;  // radians; n entries
        double lensK1 = 0;          // radial lens coefficient; 0 is none
        std::vector<std::int64_t> cuts; // frames that start a new shot, each at least 1
        std::int64_t frameTiming = kCurrentFrameTiming;
        // Each triple is either empty or has n entries in all three.
        std::vector<float> driftX, driftY, driftAngle;
        std::vector<float> dZoom, dStretch, dShear;
    };

    // Stops the program when the arrays break the length rules above: only
    // the analysis driver builds analyses, and a wrong one is its bug.
    static std::shared_ptr<const StabilizationAnalysis> make(Fields fields);

    const Fields& fields() const { return fields_; }
    const UUID& id() const { return fields_.id; }
    double aspect() const { return fields_.aspect; }
    const std::vector<double>& times() const { return fields_.times; }
    std::int64_t frameTiming() const { return fields_.frameTiming; }

    // Whether the analysed frames reach over [start, end] (seconds), give or
    // take half a frame interval (1/60 s for a single frame).
    bool covers(double start, double end) const;

    // The keyed form; float arrays are Base64 of their little-endian bytes.
    // The optional triples are written only when they carry something.
    // Numbers are written as they are: a non-finite one is left for the
    // document's encoder to refuse.
    Json toJson() const;
    // Fails on a missing or malformed "id", "aspect", "times", "dx", "dy" or
    // "dAngle", and with "Stabilization arrays disagree" when the required
    // arrays differ in length or the aspect is not positive and finite, and
    // with "Stabilization frame times do not ascend" when a time is not finite
    // or comes before the one ahead of it. Bad optional members take their defaults.
    static json::Result<std::shared_ptr<const StabilizationAnalysis>> fromJson(const Json& object);

    // Identity alone decides: one analysis run, one id.
    friend bool operator==(const StabilizationAnalysis& a, const StabilizationAnalysis& b) {
        return &a == &b || a.id() == b.id();
    }

private:
    explicit StabilizationAnalysis(Fields fields) : fields_(std::move(fields)) {}
    Fields fields_;
};

using SharedStabilizationAnalysis = std::shared_ptr<const StabilizationAnalysis>;

} // namespace tw
