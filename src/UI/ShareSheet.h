#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/FilterError.h"
#include "Platform/Foundation/AppPaths.h"
#include "UI/Core/BitmapImage.h"

#include <QString>

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace tw {

// Sharing on the desktop: the exported video, or the graded photo prepared
// as the phone's share sheet prepared it, is saved where the user chooses,
// and the folder that now holds it can be opened in the file manager. The
// temporary photo file is removed when the sheet is done, however it ends.
//
// The phone's outside-app activities have no desktop counterpart and are not
// offered.
class ShareSheet {
public:
    // Where to save, given a suggested file; none when the user cancels.
    using ChooseDestination = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& suggested)>;
    // After a save: whether the user wants the containing folder opened.
    using OfferOpenFolder = std::function<bool(const std::filesystem::path& saved)>;
    using OpenFolder = std::function<void(const std::filesystem::path& folder)>;
    // What the presenting screen shows as its alert.
    using ShowError = std::function<void(const FilterError& error)>;

    struct Interaction {
        ChooseDestination chooseDestination;
        OfferOpenFolder offerOpenFolder;
        OpenFolder openFolder;
    };

    // The desktop's: a save dialog, a question, the file manager.
    static Interaction desktopInteraction(QWidget* parent);

    ShareSheet(std::optional<std::filesystem::path> videoURL, std::optional<BitmapImage> image,
               std::optional<std::filesystem::path> metadataSourceURL, ShowError showError,
               AppPaths paths = AppPaths::shared());

    // Runs the whole sheet; the saved file, or none when nothing was saved
    // (nothing to share, cancelled, or failed: failures go to `showError`).
    std::optional<std::filesystem::path> run(const Interaction& interaction);

private:
    std::optional<std::filesystem::path> save(const std::filesystem::path& source, const Interaction& interaction,
                                              const std::filesystem::path& suggestedFolder);

    std::optional<std::filesystem::path> videoURL_;
    std::optional<BitmapImage> image_;
    std::optional<std::filesystem::path> metadataSourceURL_;
    ShowError showError_;
    AppPaths paths_;
};

// Copies a file so that the destination is either the whole new file or
// untouched: a sibling is written and renamed over.
std::expected<void, std::string> copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace tw
