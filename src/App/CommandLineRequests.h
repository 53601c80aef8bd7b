#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// What the command line after the program's name asks for, in the order given:
// links the desktop hands over when it opens one of the program's own (a scheme
// before "://"), and existing files to import ("tintwell FILE...", and the
// desktop entry's "Open With"). Anything else, a missing file or a folder, is
// left alone.
struct CommandLineRequests {
    std::vector<std::string> urls;
    std::vector<std::filesystem::path> files;

    static CommandLineRequests from(const std::vector<std::string>& arguments);
};

} // namespace tw
