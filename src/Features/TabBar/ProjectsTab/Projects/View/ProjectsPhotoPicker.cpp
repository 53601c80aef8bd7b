/*
 * Shows a window-modal file dialog over the photo library's folders and turns the chosen paths
 * into picker items. The dialog's answer goes through pickedItems(), which keeps the order of the
 * files, stops at the limit and looks each one up in the library. A cancelled dialog answers
 * through the same callback with an empty list, so the caller can treat both endings alike.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsPhotoPicker.h"

#include "Platform/Foundation/UniformType.h"
#include "Platform/Photos/PhotoLibrary.h"

#include <QFileDialog>
#include <QUrl>

#include <memory>

namespace tw {

namespace {

QString nameFilter(ProjectsScreenLayout::PickerFilter filter) {
    const QString images = QStringLiteral("*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff");
    const QString videos = QStringLiteral("*.mov *.mp4 *.m4v");
    switch (filter) {
    case ProjectsScreenLayout::PickerFilter::images: return "Images (" + images + ")";
    case ProjectsScreenLayout::PickerFilter::videos: return "Videos (" + videos + ")";
    // Leaves the switch for the return below it, which offers photos and videos together.
    case ProjectsScreenLayout::PickerFilter::allExceptPanoramas: break;
    }
    return "Media (" + images + " " + videos + ")";
}

} // namespace

std::vector<PhotosPickerItem> pickedItems(const PhotoAssetLookup& assetAt, const std::vector<std::filesystem::path>& files,
                                          int limit) {
    std::vector<PhotosPickerItem> picked;
    for (const auto& file : files) {
        // Tested before each lookup: with a limit of 2 a third file is never looked up, and a
        // limit of 0 gives an empty list.
        if (static_cast<int>(picked.size()) >= limit) break;
        if (auto asset = assetAt(file)) {
            picked.push_back(std::move(*asset));
            continue;
        }
        const std::string extension = file.extension().string();
        // extension() keeps its dot, so ".mov" is passed on as "mov". A size of 0 or 1 means no
        // extension or a bare dot, and the type stays unknown.
        const auto type = extension.size() > 1 ? UniformType::fromFilenameExtension(extension.substr(1)) : std::nullopt;
        // A file of unknown type counts as an image.
        const auto kind = type && type->conformsToMovie() ? PhotoMediaType::video : PhotoMediaType::image;
        picked.push_back(PhotosPickerItem{{}, kind, file});
    }
    return picked;
}

ProjectsPhotoPicker livePhotoPicker() {
    return [](QWidget* parent, const ProjectsPhotoPickerRequest& request,
              std::function<void(std::vector<PhotosPickerItem>)> done) {
        PhotoLibrary& library = PhotoLibrary::shared();
        // The mixed filter starts in the image folder too.
        const auto type = request.filter == ProjectsScreenLayout::PickerFilter::videos ? PhotoMediaType::video
                                                                                      : PhotoMediaType::image;
        auto* dialog = new QFileDialog(parent, QString(), QString::fromStdString(library.folder(type).string()),
                                       nameFilter(request.filter));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const auto place = [&library](PhotoMediaType kind) {
            return QUrl::fromLocalFile(QString::fromStdString(library.folder(kind).string()));
        };
        dialog->setSidebarUrls({place(PhotoMediaType::image), place(PhotoMediaType::video)});
        // The mode only tells one file from several; the exact limit is applied to the answer in
        // pickedItems().
        dialog->setFileMode(request.selectionLimit > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        // Shared by both handlers, so that a rejection after an answer does not call `done` a
        // second time.
        auto answered = std::make_shared<bool>(false);
        const int limit = request.selectionLimit;
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [done, answered, limit](const QStringList& names) {
            std::vector<std::filesystem::path> files;
            for (const auto& name : names) files.emplace_back(name.toStdString());
            *answered = true;
            const PhotoLibrary& shared = PhotoLibrary::shared();
            done(pickedItems([&shared](const std::filesystem::path& file) { return shared.assetAt(file); }, files, limit));
        });
        QObject::connect(dialog, &QFileDialog::rejected, dialog, [done, answered] {
            if (!*answered) done({});
            *answered = true;
        });
        // Returns at once. The answer comes later through the signals, which is why the handlers
        // hold copies of `done` and the limit.
        dialog->open();
    };
}

} // namespace tw
