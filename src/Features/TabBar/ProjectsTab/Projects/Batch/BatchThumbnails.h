#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/Records/ProjectData.h"

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <vector>

namespace tw {

// The members whose thumbnails wait, as projects: ids without a project are
// dropped (the caller makes the stale set the ids of the result). With a
// focus that a batch holds, the members nearest to it in that batch come
// first and projects of other batches last; otherwise the stale set's order.
std::vector<ProjectData> batchThumbnailQueue(const std::set<UUID>& stale, std::span<const ProjectData> projects,
                                             std::span<const BatchGroup> batches, const std::optional<UUID>& focus);

// The members of an opened batch whose thumbnails were not rendered in this
// run, in batch order; the opened member is on screen and renders itself.
std::vector<UUID> unrenderedBatchMembers(const BatchGroup& group, const UUID& opened, const std::set<UUID>& rendered);

// Renders the queue one project at a time, trying a render that gives nothing
// once more, and reports each outcome: `rendered` with the image, or `failed`
// after the second miss. Stops without a report as soon as `stop` is asked.
template <class Image>
void renderBatchThumbnails(const std::vector<ProjectData>& queue,
                           const std::function<std::optional<Image>(const ProjectData&)>& render,
                           std::stop_token stop, const std::function<void(const UUID&, Image)>& rendered,
                           const std::function<void(const UUID&)>& failed) {
    for (const ProjectData& project : queue) {
        if (stop.stop_requested()) return;
        std::optional<Image> image = render(project);
        if (!image) {
            if (stop.stop_requested()) return;
            image = render(project);
        }
        if (stop.stop_requested()) return;
        if (image) rendered(project.id, std::move(*image));
        else failed(project.id);
    }
}

} // namespace tw
