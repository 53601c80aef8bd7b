#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchGradeApplication.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"

#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace tw {

// The frame sizes to measure, and the crop that waits for them.
struct BatchFrameMeasurement {
    std::vector<ProjectData> subjects; // one per distinct id without a known size
    std::optional<UUID> cropSourceID;
    std::vector<UUID> waiting; // the ids other than the crop source, in the order given; empty without one
};

// None when every size is known or no id has a project: nothing to measure.
std::optional<BatchFrameMeasurement> planBatchFrameMeasurement(std::span<const UUID> ids,
                                                               const std::optional<UUID>& cropSourceID,
                                                               std::span<const ProjectData> projects,
                                                               const BatchFrameSizes& known);

// Measures each subject in turn; one that gives no size, or whose media
// cannot be read, is left out. Stops early when `stop` is asked. Blocks.
BatchFrameSizes measureBatchFrames(const std::vector<ProjectData>& subjects, std::stop_token stop);

// A crop carry that waited for frame sizes, ready to run once they arrived.
struct BatchCropCarry {
    ProjectData source;
    std::vector<UUID> targets; // waiting members that still follow the look and have a size
};

// None unless the source's size is known, its batch shares a look, the source
// still follows it, and some waiting member still does too and has a size.
std::optional<BatchCropCarry> batchCropCarry(const std::optional<UUID>& cropSourceID, std::span<const UUID> waiting,
                                             const BatchFrameSizes& frames, std::span<const BatchGroup> batches,
                                             std::span<const ProjectData> projects);

} // namespace tw
