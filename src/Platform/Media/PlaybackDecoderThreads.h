#pragma once

#include <cstddef>

namespace tw {

// The frame threads a player's decoder runs. Each frame thread of an
// inter-coded stream keeps pictures of its own (its picture in flight and the
// references it holds, about one and a half pictures measured at 4K), so the
// decoder's memory follows its thread count: sixteen threads of a 4K 10-bit
// HEVC clip held near 600 MB, eight about 300 MB. A player needs the clip's
// rate and a prompt paused seek, not the machine's widest decode, so its
// threads are as many as `pictureBudgetBytes` of pictures allow, never more
// than the decoder would take by itself (one per CPU and one more, at most 16)
// and never fewer than two. The budget gives a 4K 10-bit clip eight: six saved
// another 70 MB but made a seek that decodes a long run from its keyframe a
// seventh slower. An intra-only stream (ProRes) holds no references, so it
// keeps the decoder's own count.
inline constexpr std::size_t kPlaybackPictureBudgetBytes = 200u << 20;

int playbackDecoderThreads(std::size_t pictureBytes, bool intraOnly, int cpus,
                           std::size_t pictureBudgetBytes = kPlaybackPictureBudgetBytes);

} // namespace tw
