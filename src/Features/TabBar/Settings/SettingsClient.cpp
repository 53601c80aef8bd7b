#include "Features/TabBar/Settings/SettingsClient.h"

#include "Platform/Services/Logger.h"

namespace tw {

SettingsClient SettingsClient::unavailable() {
    return {
        [] { Logger::shared().info("Review prompt unavailable"); },
        [](const std::string&, const std::string&) { Logger::shared().info("Sharing unavailable"); },
        [] { Logger::shared().info("App settings unavailable"); },
        [](const std::string&) {},
    };
}

} // namespace tw
