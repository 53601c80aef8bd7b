#pragma once

#include "App/Analytics/AnalyticsAggregator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The bundle's localisations the user prefers, best first: the language of the
// message locale when the bundle has string tables for it
// (<stringsRoot>/<code>/), otherwise none.
std::vector<std::string> preferredLocalizations(const std::filesystem::path& stringsRoot, std::string_view localeName);

// The first preferred localisation, or "en" when there is none.
std::string appLanguage(const std::vector<std::string>& preferredLocalizations);

// The launch's analytics identity, set once at start-up: the services are
// configured under the install's user identifier (an empty one counts as none,
// so failed keychain reads are not merged into one user), then "app_language"
// is set.
void configureAnalyticsIdentity(const AnalyticsAggregator& aggregator, const std::optional<std::string>& userId,
                                const std::vector<std::string>& preferredLocalizations);

} // namespace tw
