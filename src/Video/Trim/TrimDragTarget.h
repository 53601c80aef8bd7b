#pragma once

namespace tw {

// The control of the trim band being dragged or nudged.
enum class TrimDragTarget { start, end, playhead };

} // namespace tw
