/*
 * Reads version and configuration from a bundle, keeping the main bundle's answers in function
 * statics, so later changes to its values go unseen.
 */
#include "UI/Core/AppInfo.h"

namespace tw {

std::string appVersion(const Bundle& bundle) { return bundle.shortVersionString().value_or("1.0.0"); }

bool isDebugConfiguration(const Bundle& bundle) { return bundle.infoString("Configuration") == "DEBUG"; }

const std::string& appVersion() {
    static const std::string version = appVersion(Bundle::main());
    return version;
}

bool isDebugConfiguration() {
    static const bool debug = isDebugConfiguration(Bundle::main());
    return debug;
}

} // namespace tw
