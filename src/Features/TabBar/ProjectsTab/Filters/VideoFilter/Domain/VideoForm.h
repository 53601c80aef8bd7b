#pragma once

namespace tw {

// Whether the clip is shown landscape or portrait (a square counts as landscape).
enum class VideoForm { horizontal, vertical };

} // namespace tw
