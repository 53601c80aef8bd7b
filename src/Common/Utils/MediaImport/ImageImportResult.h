#pragma once

#include "Persistence/Records/SharedImage.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace tw {

// The result of importing one photo picked from the library.
struct ImageImportResult {
    struct success {
        SharedImage image;
        std::filesystem::path url; // the file it was written to
    };
    struct failure {
        std::error_code error;
        std::string message;
    };

    std::variant<success, failure> value;
};

} // namespace tw
