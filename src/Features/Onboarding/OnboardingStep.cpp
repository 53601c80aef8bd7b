#include "Features/Onboarding/OnboardingStep.h"

#include "Platform/Foundation/Localizer.h"

#include <string_view>

namespace tw {

namespace {

std::string key(OnboardingStep step, std::string_view part) {
    return "onboarding.page" + std::to_string(rawValue(step)) + "." + std::string(part);
}

} // namespace

std::string withTypedLineBreaks(std::string text) {
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

std::optional<OnboardingStep> onboardingStep(int raw) {
    for (auto step : allOnboardingSteps)
        if (rawValue(step) == raw) return step;
    return std::nullopt;
}

std::string title(OnboardingStep step) { return withTypedLineBreaks(localized(key(step, "title"))); }

std::string subtitle(OnboardingStep step) { return withTypedLineBreaks(localized(key(step, "subtitle"))); }

ResourceFile videoResource(OnboardingStep step) {
    return {.name = "OB" + std::to_string(rawValue(step)) + "_processed",
            .fileExtension = "mp4",
            .subdirectory = "",
            .mimeType = "video/mp4"};
}

std::optional<std::filesystem::path> videoURL(OnboardingStep step) { return videoResource(step).resourceFileURL(); }

} // namespace tw
