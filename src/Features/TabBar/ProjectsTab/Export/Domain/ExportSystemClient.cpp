#include "Features/TabBar/ProjectsTab/Export/Domain/ExportSystemClient.h"

namespace tw {

ExportSystemClient ExportSystemClient::unavailable() {
    return {.copyToPasteboard = [](const std::string&) {},
            .openAppSettings = [] {},
            .setIdleTimerDisabled = [](bool) {}};
}

} // namespace tw
