#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotosPickerItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsScreenLayout.h"

#include <functional>
#include <vector>

class QWidget;

namespace tw {

struct ProjectsPhotoPickerRequest {
    int selectionLimit = 1;
    ProjectsScreenLayout::PickerFilter filter = ProjectsScreenLayout::PickerFilter::allExceptPanoramas;
};

// Shows a picker over the photo library and calls `done` once with what was
// picked (empty when nothing).
using ProjectsPhotoPicker = std::function<void(QWidget* parent, const ProjectsPhotoPickerRequest&,
                                               std::function<void(std::vector<PhotosPickerItem>)> done)>;

// A file dialog over the library's folders; files outside the library are not
// offered to the import, and at most the request's limit is kept.
ProjectsPhotoPicker livePhotoPicker();

// The library items among `files`, in order, at most `limit` of them.
std::vector<PhotosPickerItem> libraryItems(const std::vector<PhotoAsset>& library,
                                           const std::vector<std::filesystem::path>& files, int limit);

} // namespace tw
