#include "App/CommandLineRequests.h"

#include <system_error>

namespace tw {

CommandLineRequests CommandLineRequests::from(const std::vector<std::string>& arguments) {
    CommandLineRequests requests;
    for (const std::string& argument : arguments) {
        const auto scheme = argument.find("://");
        if (scheme != std::string::npos && scheme > 0) {
            requests.urls.push_back(argument);
            continue;
        }
        std::error_code error;
        if (!argument.empty() && std::filesystem::is_regular_file(argument, error))
            requests.files.push_back(std::filesystem::absolute(argument, error));
    }
    return requests;
}

} // namespace tw
