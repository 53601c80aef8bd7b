#pragma once

namespace tw {

// Whether an export fits on the volume: `full` when it does not, `warning`
// when it fits without the safety margin.
enum class StorageStatus { full, warning, ok };

} // namespace tw
