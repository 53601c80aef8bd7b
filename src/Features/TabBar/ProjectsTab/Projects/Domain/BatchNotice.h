#pragma once

#include <string>

namespace tw {

// A notice the projects screen shows as an alert: about batches, imports or
// the store the projects are kept in.
struct BatchNotice {
    std::string title;
    std::string message;

    // The notice shown when a new import is asked for while one still runs.
    static BatchNotice importBusy();

    friend bool operator==(const BatchNotice&, const BatchNotice&) = default;
};

} // namespace tw
