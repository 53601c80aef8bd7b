/*
 * Thins a running frame count into fractions of an estimated total for an optional callback.
 */
#include "Video/ProExportProgress.h"

#include <algorithm>
#include <utility>

namespace tw {

namespace {
constexpr std::int64_t kMaxReports = 50;
}

// 30 fps over 10 s gives a total of 300 and a stride of 6.
ProExportProgress::ProExportProgress(double frameRate, double rangeSeconds, Report report)
    : total_(std::max<std::int64_t>(1, static_cast<std::int64_t>(std::max(frameRate, 1.0) * std::max(rangeSeconds, 0.0)))),
      stride_(total_ < kMaxReports ? 1 : total_ / kMaxReports), report_(std::move(report)) {}

void ProExportProgress::frameAppended(std::int64_t count) const {
    if (!report_ || count % stride_ != 0) return;
    // The total is an estimate, so a higher count is capped at 1.
    report_(static_cast<float>(std::min(count, total_)) / static_cast<float>(total_));
}

void ProExportProgress::finished() const {
    if (report_) report_(1.0f);
}

} // namespace tw
