#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageFilterClient.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerAction.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoExportRender.h"
#include "Platform/Architecture/Effect.h"

#include <filesystem>

namespace tw::image_core {

// Renders the full-size photo and reports the project with the render as its
// preview (`projectSaved`), then `navigateToExport`; without the photo
// library's add permission one `showError` with the generic texts instead.
// The render runs whatever the permission says. Not cancellable.
Effect<ImageReducerAction> photoExportEffect(ImageFilterClient client, PhotoExportInput input, ProjectData project);

// Decodes a batch member's photo: `batchPhotoLoaded`, or `batchSwitchFailed`
// when the file does not decode. A cancelled decode sends nothing.
Effect<ImageReducerAction> photoDecodeEffect(ImageFilterClient client, std::filesystem::path url, UUID id);

} // namespace tw::image_core
