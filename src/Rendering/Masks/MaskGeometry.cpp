/*
 * Gives each shape its starting placement, centred and unrotated; a value outside the enum gets
 * the struct's own defaults.
 */
#include "Rendering/Masks/MaskGeometry.h"

namespace tw {

MaskGeometry MaskGeometry::defaultGeometry(MaskShape shape) {
    switch (shape) {
    case MaskShape::rectangle: return {{0.5f, 0.5f}, {0.2f, 0.15f}, 0.0f, shape};
    case MaskShape::radial: return {{0.5f, 0.5f}, {0.18f, 0.18f}, 0.0f, shape};
    case MaskShape::linear: return {{0.5f, 0.5f}, {0.25f, 0.25f}, 0.0f, shape};
    }
    return {};
}

} // namespace tw
