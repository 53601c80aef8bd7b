#pragma once

#include "Platform/Foundation/Bundle.h"

#include <string>

namespace tw {

// "CFBundleShortVersionString" when it is text, else "1.0.0".
std::string appVersion(const Bundle& bundle);
// True only when "Configuration" is the text "DEBUG" exactly.
bool isDebugConfiguration(const Bundle& bundle);

// Of the main bundle; each read once per process.
const std::string& appVersion();
bool isDebugConfiguration();

} // namespace tw
