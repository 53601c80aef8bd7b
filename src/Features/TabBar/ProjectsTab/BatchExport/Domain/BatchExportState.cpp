#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportLooks.h"
#include "Video/ExportOptions/ExportOptionRules.h"

#include <algorithm>

namespace tw {

namespace {

using Kind = BatchExportClip::Status::Kind;

bool hasStatus(const BatchExportClip& clip, Kind kind) { return clip.isIncluded && clip.status.kind == kind; }

} // namespace

bool operator==(const BatchExportClip::Status& a, const BatchExportClip::Status& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::exporting) return a.fraction == b.fraction;
    if (a.kind == Kind::failed) return a.message == b.message;
    return true;
}

BatchExportState::BatchExportState(std::string name, const std::vector<ProjectData>& projects,
                                   BatchExportEncoders planEncoders)
    : batchName(std::move(name)), encoders(std::move(planEncoders)) {
    std::int64_t number = 1;
    for (const ProjectData& project : projects) clipsStorage_.value.append(Clip{.project = project, .number = number++});
}

std::vector<BatchExportClip> BatchExportState::includedClips() const {
    std::vector<Clip> included;
    for (const Clip& clip : clips())
        if (clip.isIncluded) included.push_back(clip);
    return included;
}

bool BatchExportState::isVideoBatch() const { return clips().empty() || clips().front().isVideo(); }

BatchExportIntent BatchExportState::intent() const {
    return {.isPro = tab() == ExportOptionsTab::pro, .cap = cap(), .codec = codec(), .bitrateLevel = bitrateLevel()};
}

bool BatchExportState::isProbingSources() const {
    return std::ranges::any_of(clips(), [](const Clip& c) { return c.isIncluded && c.isVideo() && !c.isProbed; });
}

double BatchExportState::includedDuration() const {
    double total = 0;
    for (const Clip& clip : clips())
        if (clip.isIncluded && clip.source) total += clip.source->duration;
    return total;
}

std::optional<BatchExportPlan> BatchExportState::plan(const Clip& clip) const {
    if (!clip.source) return std::nullopt;
    return intent().plan(*clip.source, encoders);
}

std::int64_t BatchExportState::estimatedTotalBytes() const {
    std::int64_t total = 0;
    for (const Clip& clip : clips())
        if (clip.isIncluded)
            if (auto planned = plan(clip)) total += planned->estimatedBytes;
    return total;
}

bool BatchExportState::hasEnoughSpace() const {
    if (!freeDiskSpace()) return true;
    std::int64_t largest = 0;
    for (const Clip& clip : clips())
        if (clip.isIncluded)
            if (auto planned = plan(clip)) largest = std::max(largest, planned->estimatedBytes);
    return *freeDiskSpace() >= ExportOptionRules::storageThreshold(largest);
}

bool BatchExportState::isSpaceTight() const {
    if (!freeDiskSpace() || !hasEnoughSpace()) return false;
    return *freeDiskSpace() < ExportOptionRules::storageThreshold(estimatedTotalBytes());
}

std::vector<std::int64_t> BatchExportState::missingLookClipNumbers() const {
    std::vector<std::int64_t> missing;
    for (const Clip& clip : clips())
        if (clip.isIncluded && clip.project.filterDataName && !batch_export::findLook(clip.project.filterDataName))
            missing.push_back(clip.number);
    return missing;
}

std::int64_t BatchExportState::doneCount() const {
    return std::ranges::count_if(clips(), [](const Clip& c) { return hasStatus(c, Kind::done); });
}

std::int64_t BatchExportState::failedCount() const {
    return std::ranges::count_if(clips(), [](const Clip& c) { return hasStatus(c, Kind::failed); });
}

bool BatchExportState::hasWaitingClip() const {
    return std::ranges::any_of(clips(), [](const Clip& c) { return hasStatus(c, Kind::waiting); });
}

bool operator==(const BatchExportState& x, const BatchExportState& y) {
    return x.batchName == y.batchName && x.clipsStorage_ == y.clipsStorage_ && x.phaseStorage_ == y.phaseStorage_ &&
           x.tabStorage_ == y.tabStorage_ && x.capStorage_ == y.capStorage_ && x.codecStorage_ == y.codecStorage_ &&
           x.bitrateLevelStorage_ == y.bitrateLevelStorage_ && x.freeDiskSpaceStorage_ == y.freeDiskSpaceStorage_ &&
           x.currentIDStorage_ == y.currentIDStorage_ && x.afterCurrentClipStorage_ == y.afterCurrentClipStorage_ &&
           x.showsLibraryAccessAlertStorage_ == y.showsLibraryAccessAlertStorage_;
}

} // namespace tw
