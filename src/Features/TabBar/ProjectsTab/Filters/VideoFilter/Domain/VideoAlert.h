#pragma once

#include <string>

namespace tw {

// The editor's alert: a title, a message and one cancel button, texts localised.
struct VideoAlert {
    enum class Action { cancel };
    std::string title;
    std::string message;
    std::string buttonTitle;
    friend bool operator==(const VideoAlert&, const VideoAlert&) = default;
};

} // namespace tw
