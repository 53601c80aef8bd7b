#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageFilterClient.h"

#include "Platform/Photos/PhotoLibrary.h"

namespace tw {

ImageFilterClient ImageFilterClient::live() {
    return {.requestAddAuthorization = [] { return PhotoLibrary::shared().requestAuthorization(PhotoAccessLevel::addOnly); },
            .decodeBatchPhoto = &tw::decodeBatchPhoto,
            .renderExport = renderPhotoExport};
}

} // namespace tw
