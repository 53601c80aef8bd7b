#include "App/Analytics/AnalyticsIdentity.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

std::vector<std::string> preferredLocalizations(const std::filesystem::path& stringsRoot, std::string_view localeName) {
    // languageCode gives a plain alphabetic code only, so it cannot name a path outside the root.
    const std::string code = languageCode(localeName);
    std::error_code error;
    if (std::filesystem::is_directory(stringsRoot / code, error)) return {code};
    return {};
}

std::string appLanguage(const std::vector<std::string>& preferred) {
    return preferred.empty() ? std::string("en") : preferred.front();
}

void configureAnalyticsIdentity(const AnalyticsAggregator& aggregator, const std::optional<std::string>& userId,
                                const std::vector<std::string>& preferred) {
    aggregator.configure(userId && !userId->empty() ? userId : std::nullopt);
    aggregator.setUserProperty(AnalyticsUserProperty::appLanguage, appLanguage(preferred));
}

} // namespace tw
