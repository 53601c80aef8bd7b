#pragma once

#include <string>
#include <vector>

namespace tw {

// The photo editor's alert: texts already localised, buttons by role. Its one
// button closes it; no button has an action of its own.
struct ImageAlert {
    // The buttons' actions; none of today's buttons sends one.
    enum class Action { cancel };
    enum class Role { cancel, destructive, regular };
    struct Button {
        std::string title;
        Role role = Role::cancel;
        friend bool operator==(const Button&, const Button&) = default;
    };

    std::string title;
    std::string message;
    std::vector<Button> buttons;

    friend bool operator==(const ImageAlert&, const ImageAlert&) = default;
};

} // namespace tw
