#pragma once

#include <cstdint>
#include <functional>

namespace tw {

// Turns the video pump's frame count into at most about 50 progress reports;
// the export reports 1.0 itself once the file is finished.
class ProExportProgress {
public:
    using Report = std::function<void(float)>;

    ProExportProgress(double frameRate, double rangeSeconds, Report report);

    void frameAppended(std::int64_t count) const;
    void finished() const;

    std::int64_t total() const { return total_; }
    std::int64_t stride() const { return stride_; }

private:
    std::int64_t total_;
    std::int64_t stride_;
    Report report_;
};

} // namespace tw
