#include "UI/ShareSheet.h"

#include "Platform/Foundation/Localizer.h"
#include "Platform/Foundation/UUID.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/SharedPhotoPreparation.h"
#include "Video/TemporaryFolder.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tw {

namespace fs = std::filesystem;

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

} // namespace

std::expected<void, std::string> copyFileReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::equivalent(from, to, ec)) return {};
    const fs::path partial = to.parent_path() / ("." + to.filename().string() + "." + UUID::random().uuidString() + ".partial");
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(partial, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return std::unexpected(ec.message());
    }
    return {};
}

ShareSheet::Interaction ShareSheet::desktopInteraction(QWidget* parent) {
    Interaction interaction;
    interaction.chooseDestination = [parent](const fs::path& suggested) -> std::optional<fs::path> {
        const bool video = suggested.extension() != ".jpg";
        const QString title = video ? qtext(localized("share.save_dialog.video_title")) : qtext(localized("share.save_dialog.title"));
        const QString chosen = QFileDialog::getSaveFileName(parent, title, QString::fromStdString(suggested.string()));
        if (chosen.isEmpty()) return std::nullopt;
        return fs::path(chosen.toStdString());
    };
    interaction.offerOpenFolder = [parent](const fs::path& saved) {
        QMessageBox box(parent);
        box.setText(qtext(formatLocalized(localized("share.saved_notice"), {saved.filename().string()})));
        QPushButton* open = box.addButton(qtext(localized("share.open_folder")), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Close);
        box.exec();
        return box.clickedButton() == open;
    };
    interaction.openFolder = [](const fs::path& folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
    };
    return interaction;
}

ShareSheet::ShareSheet(std::optional<fs::path> videoURL, std::optional<BitmapImage> image,
                       std::optional<fs::path> metadataSourceURL, ShowError showError, AppPaths paths)
    : videoURL_(std::move(videoURL)), image_(std::move(image)), metadataSourceURL_(std::move(metadataSourceURL)),
      showError_(std::move(showError)), paths_(std::move(paths)) {}

std::optional<fs::path> ShareSheet::run(const Interaction& interaction) {
    if (videoURL_) return save(*videoURL_, interaction, paths_.videos());
    if (!image_ || image_->isNull()) return std::nullopt;
    auto photo = prepareSharedPhoto(*image_, metadataSourceURL_, paths_);
    if (!photo) {
        if (showError_) showError_(photo.error());
        return std::nullopt;
    }
    if (!photo->file) {
        // Without its file the photo cannot be saved as one; the phone would
        // still share the bare picture, which the desktop has no way to do.
        if (showError_) showError_(genericShareError());
        return std::nullopt;
    }
    auto saved = save(*photo->file, interaction, paths_.pictures());
    removeContainingFolder(*photo->file, paths_);
    return saved;
}

std::optional<fs::path> ShareSheet::save(const fs::path& source, const Interaction& interaction,
                                         const fs::path& suggestedFolder) {
    if (!interaction.chooseDestination) return std::nullopt;
    const auto destination = interaction.chooseDestination(suggestedFolder / source.filename());
    if (!destination) return std::nullopt;
    if (auto copied = copyFileReplacing(source, *destination); !copied) {
        if (showError_) showError_(FilterError::raw(localized("share.error.title"), localized("share.error.save_failed")));
        return std::nullopt;
    }
    if (interaction.offerOpenFolder && interaction.offerOpenFolder(*destination) && interaction.openFolder)
        interaction.openFolder(destination->parent_path());
    return destination;
}

} // namespace tw
