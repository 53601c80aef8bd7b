#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tw {

// What the batch export sheet asks of its surroundings: the photo-library
// access alert and opening the system's page for this program's settings.
// `desktop` gives a message box and the desktop's settings page, which on
// most desktops does not exist (then nothing opens).
struct BatchExportViewServices {
    enum class AlertChoice { openSettings, cancel, closed };
    struct Alert {
        std::string title;
        std::string message;
        std::string openSettingsTitle;
        std::string cancelTitle;
    };

    // Shows the alert to its end and says how it was closed.
    std::function<AlertChoice(const Alert&)> presentAlert;
    std::function<void()> openSettings;

    static BatchExportViewServices desktop(QWidget* parent);
};

} // namespace tw
