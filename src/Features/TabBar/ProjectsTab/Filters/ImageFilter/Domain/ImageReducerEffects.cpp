#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerEffects.h"

#include "Platform/Foundation/Localizer.h"

#include <optional>
#include <utility>

namespace tw::image_core {

using ImageEffect = Effect<ImageReducerAction>;

ImageEffect photoExportEffect(ImageFilterClient client, PhotoExportInput input, ProjectData project) {
    return ImageEffect::run([client = std::move(client), input = std::move(input),
                             project = std::move(project)](Send<ImageReducerAction> send, std::stop_token) mutable {
        const PhotoAuthorizationStatus status = client.requestAddAuthorization();
        const BitmapImage finalImage = client.renderExport(input);
        if (!allowsAdding(status)) {
            send(image_action::showError{
                FilterError::raw(localized("error.generic.title"), localized("error.generic.message"))});
            return;
        }
        project.previewImage = exportPreview(finalImage, input.fallback);
        std::optional<std::filesystem::path> sourceURL;
        if (!project.type.isVideo()) sourceURL = project.type.url();
        send(image_action::projectSaved{project});
        send(image_action::navigateToExport{finalImage, input.baseLog, std::move(sourceURL)});
    });
}

ImageEffect photoDecodeEffect(ImageFilterClient client, std::filesystem::path url, UUID id) {
    return ImageEffect::run([client = std::move(client), url = std::move(url), id](Send<ImageReducerAction> send,
                                                                                  std::stop_token stop) {
        std::optional<DecodedBatchPhoto> decoded = client.decodeBatchPhoto(url);
        if (stop.stop_requested()) return;
        if (!decoded) {
            send(image_action::batchSwitchFailed{});
            return;
        }
        send(image_action::batchPhotoLoaded{std::move(decoded->image), std::move(decoded->photo), id});
    });
}

} // namespace tw::image_core
