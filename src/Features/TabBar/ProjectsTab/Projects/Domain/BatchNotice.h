#pragma once

#include <string>

namespace tw {

// A notice about batches that the projects screen shows as an alert.
struct BatchNotice {
    std::string title;
    std::string message;

    // The notice shown when a new import is asked for while one still runs.
    static BatchNotice importBusy();

    friend bool operator==(const BatchNotice&, const BatchNotice&) = default;
};

} // namespace tw
