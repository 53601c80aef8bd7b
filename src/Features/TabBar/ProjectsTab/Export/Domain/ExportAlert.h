#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tw {

// What an alert's button asks the flow to do: open the app's settings (the
// photo-library permission alert) or only close the alert.
enum class ExportAlertAction { settings, cancel };

// An alert of the export flow, its texts already localised.
struct ExportAlert {
    enum class Role { cancel, destructive, regular };
    struct Button {
        std::string title;
        Role role = Role::cancel;
        ExportAlertAction action = ExportAlertAction::cancel;
        friend bool operator==(const Button&, const Button&) = default;
    };

    std::string title;
    std::string message;
    std::vector<Button> buttons;

    friend bool operator==(const ExportAlert&, const ExportAlert&) = default;
};

} // namespace tw
