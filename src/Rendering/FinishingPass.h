#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Platform/Image/Image.h"
#include "Rendering/EditCollection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// Whether the loader a pass was started for still exists (an editor closed while
// a render was pending). An empty check means the caller has no owner to watch.
using OwnerAliveCheck = std::function<bool()>;

// The last stage of the chain, in this order: scratch overlay, HSL, colour
// curves, colour wheels, motion blur, film grain. Each step that is absent or
// neutral adds nothing; a step whose filter yields nothing keeps the image it
// was given. Nothing when the owner is gone (the caller keeps its image).
std::optional<Image> applyFinishingPass(const OwnerAliveCheck& ownerAlive, const Image& image,
                                        std::span<const EditCollection> edits, const std::optional<HSLAdjustments>& hsl,
                                        const std::optional<CurvePointsByChannel>& curves, bool linear,
                                        const std::optional<ColorWheelsAdjustments>& wheels, std::int64_t frameIndex,
                                        bool still);

// The colour-curves step: the master curve then each channel's curve folded into
// three 256-entry tables, applied by "CIColorCurves" inside a Core Image step in
// BT.709 (or extended linear sRGB when `linear`). Builds nothing when the tables
// come out as the identity (no channel with two points, say); keeps the input
// when the owner is gone.
Image applyColorCurves(const OwnerAliveCheck& ownerAlive, const Image& image, const CurvePointsByChannel& curves,
                       bool linear);

// The three tables, interleaved red, green, blue per entry (768 floats), that
// applyColorCurves passes on. Exposed for tests.
std::vector<float> colorCurvesData(const CurvePointsByChannel& curves);

// `count` samples of a channel's curve at i / (count - 1): points sorted, those
// outside the unit square dropped, (0, 0) and (1, 1) added where the ends are
// missing, each sample clamped to 0...1 (a NaN gives 1). One sample is the
// curve at 0; a count below 1 gives none.
std::vector<float> curveTable(std::span<const CurvePoint> points, int count);

// The grain seed of a frame: fixed for stills, else (max(frame, 0) + 1) * 0x7F4A7C15 modulo 2^32.
std::uint32_t grainSeed(bool still, std::int64_t frameIndex);

} // namespace tw
