#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotosPickerItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsScreenLayout.h"

#include <filesystem>
#include <functional>
#include <optional>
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

// A file dialog over the library's folders, the Pictures and Videos folders
// side by side; at most the request's limit of the picked files is kept.
ProjectsPhotoPicker livePhotoPicker();

// The library's asset of a file, when the file lies inside the library.
using PhotoAssetLookup = std::function<std::optional<PhotoAsset>(const std::filesystem::path&)>;

// The items for the picked `files`, in order, at most `limit` of them: the
// library's asset of each file that `assetAt` finds inside the library. A file
// from elsewhere comes as an item that the library does not know (no
// identifier), so that its import fails with the import's own failure alert
// rather than the pick coming back empty without a word.
std::vector<PhotosPickerItem> pickedItems(const PhotoAssetLookup& assetAt, const std::vector<std::filesystem::path>& files,
                                          int limit);

} // namespace tw
