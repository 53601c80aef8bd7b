#include "App/CommandLineRequests.h"

#include <system_error>

namespace tw {

std::string CommandLineRequests::Refused::displayName() const {
    const std::filesystem::path name = path.filename();
    if (!name.empty()) return name.string();
    const std::filesystem::path parent = path.parent_path().filename();
    return parent.empty() ? path.string() : parent.string();
}

CommandLineRequests CommandLineRequests::from(const std::vector<std::string>& arguments) {
    CommandLineRequests requests;
    for (const std::string& argument : arguments) {
        const auto scheme = argument.find("://");
        if (scheme != std::string::npos && scheme > 0) {
            requests.urls.push_back(argument);
            continue;
        }
        if (argument.empty() || argument.front() == '-') continue;
        std::error_code error;
        if (const auto reason = whyNotReadableFile(argument)) {
            requests.refused.push_back(Refused{argument, *reason});
            continue;
        }
        requests.files.push_back(std::filesystem::absolute(argument, error));
    }
    return requests;
}

} // namespace tw
