#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAlert.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/FilterError.h"
#include "UI/Core/BitmapImage.h"

#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace tw {

// What the export screen asks of its surroundings: closing the presentation,
// the review prompt and the rate-us answer (analytics live in the app layer,
// above the screens), the share sheet and the alert dialog. The presenter
// fills in what it owns; `desktop` gives the dialogs of the kit.
struct ExportViewServices {
    struct ShareRequest {
        std::optional<std::filesystem::path> videoURL;
        std::optional<BitmapImage> image;
        std::optional<std::filesystem::path> metadataSourceURL;
    };

    std::function<void()> dismiss;
    std::function<void()> requestReview;
    std::function<void(bool answer)> reportRateUs;
    // Runs the share sheet to its end; a failure goes to `failed`.
    std::function<void(const ShareRequest&, const std::function<void(const FilterError&)>& failed)> share;
    // Shows an alert and gives the action of the button chosen; none when it was closed otherwise.
    std::function<std::optional<ExportAlertAction>(const ExportAlert&)> presentAlert;

    // The kit's share sheet and a message box over `parent`; nothing for the rest.
    static ExportViewServices desktop(QWidget* parent);
};

} // namespace tw
