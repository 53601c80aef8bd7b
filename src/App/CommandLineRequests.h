#pragma once

#include "Platform/Foundation/ReadableFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// What the command line after the program's name asks for, in the order given:
// links the desktop hands over when it opens one of the program's own (a scheme
// before "://"), and files to import ("tintwell FILE...", and the desktop
// entry's "Open With"). A path that is no readable file (missing, a folder, a
// loop of links) is refused by name, so the user hears of it like any other
// file that cannot be imported; options ("-x", "--x") and empty arguments are
// left alone.
struct CommandLineRequests {
    struct Refused {
        std::filesystem::path path;
        NotReadableFile reason = NotReadableFile::missing;
        // The last name of the path as given, a folder's too ("Photos/" is "Photos").
        std::string displayName() const;

        friend bool operator==(const Refused&, const Refused&) = default;
    };

    std::vector<std::string> urls;
    std::vector<std::filesystem::path> files;
    std::vector<Refused> refused;

    static CommandLineRequests from(const std::vector<std::string>& arguments);
};

} // namespace tw
