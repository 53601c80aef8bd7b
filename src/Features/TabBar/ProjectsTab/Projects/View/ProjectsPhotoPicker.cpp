#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsPhotoPicker.h"

#include "Platform/Photos/PhotoLibrary.h"

#include <QFileDialog>

#include <algorithm>
#include <memory>

namespace tw {

namespace {

QString nameFilter(ProjectsScreenLayout::PickerFilter filter) {
    const QString images = QStringLiteral("*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff");
    const QString videos = QStringLiteral("*.mov *.mp4 *.m4v");
    switch (filter) {
    case ProjectsScreenLayout::PickerFilter::images: return "Images (" + images + ")";
    case ProjectsScreenLayout::PickerFilter::videos: return "Videos (" + videos + ")";
    case ProjectsScreenLayout::PickerFilter::allExceptPanoramas: break;
    }
    return "Media (" + images + " " + videos + ")";
}

} // namespace

std::vector<PhotosPickerItem> libraryItems(const std::vector<PhotoAsset>& library,
                                           const std::vector<std::filesystem::path>& files, int limit) {
    std::vector<PhotosPickerItem> picked;
    for (const auto& file : files) {
        if (static_cast<int>(picked.size()) >= limit) break;
        std::error_code error;
        const auto wanted = std::filesystem::weakly_canonical(file, error);
        const auto found = std::ranges::find_if(library, [&](const PhotoAsset& asset) {
            std::error_code ignored;
            return std::filesystem::weakly_canonical(asset.file, ignored) == wanted;
        });
        if (found != library.end()) picked.push_back(*found);
    }
    return picked;
}

ProjectsPhotoPicker livePhotoPicker() {
    return [](QWidget* parent, const ProjectsPhotoPickerRequest& request,
              std::function<void(std::vector<PhotosPickerItem>)> done) {
        PhotoLibrary& library = PhotoLibrary::shared();
        const auto type = request.filter == ProjectsScreenLayout::PickerFilter::videos ? PhotoMediaType::video
                                                                                      : PhotoMediaType::image;
        auto* dialog = new QFileDialog(parent, QString(), QString::fromStdString(library.folder(type).string()),
                                       nameFilter(request.filter));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(request.selectionLimit > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        auto answered = std::make_shared<bool>(false);
        const int limit = request.selectionLimit;
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [done, answered, limit](const QStringList& names) {
            std::vector<std::filesystem::path> files;
            for (const auto& name : names) files.emplace_back(name.toStdString());
            *answered = true;
            done(libraryItems(PhotoLibrary::shared().assets(), files, limit));
        });
        QObject::connect(dialog, &QFileDialog::rejected, dialog, [done, answered] {
            if (!*answered) done({});
            *answered = true;
        });
        dialog->open();
    };
}

} // namespace tw
