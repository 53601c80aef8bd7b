/*
 * Divides the picture budget by the picture size and holds the result between two threads and the
 * automatic count.
 */
#include "Platform/Media/PlaybackDecoderThreads.h"

#include <algorithm>

namespace tw {

int playbackDecoderThreads(std::size_t pictureBytes, bool intraOnly, int cpus, std::size_t pictureBudgetBytes) {
    // FFmpeg's own choice when asked for 0 threads.
    constexpr int kDecoderMost = 16;
    const int automatic = cpus > 1 ? std::min(cpus + 1, kDecoderMost) : 1;
    if (intraOnly || pictureBytes == 0) return automatic;
    const std::size_t fitting = pictureBudgetBytes / pictureBytes;
    const int within = static_cast<int>(std::min<std::size_t>(fitting, kDecoderMost));
    // The outer minimum wins: with one CPU the answer is 1, whatever the budget.
    return std::min(automatic, std::max(2, within));
}

} // namespace tw
