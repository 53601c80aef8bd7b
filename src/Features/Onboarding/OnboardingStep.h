#pragma once

#include "UI/Core/ResourceFile.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// The onboarding's steps, numbered from 1 as analytics counts them.
enum class OnboardingStep { page1 = 1, page2 = 2, page3 = 3 };

inline constexpr std::array<OnboardingStep, 3> allOnboardingSteps{OnboardingStep::page1, OnboardingStep::page2,
                                                                   OnboardingStep::page3};

constexpr int rawValue(OnboardingStep step) { return static_cast<int>(step); }
// No step for a number outside 1...3.
std::optional<OnboardingStep> onboardingStep(int rawValue);

// Every "\n" a translator typed (backslash, n) turned into a line break.
std::string withTypedLineBreaks(std::string text);

// Localised, with typed line breaks made real.
std::string title(OnboardingStep step);
std::string subtitle(OnboardingStep step);

// The step's clip among the resources ("OB1_processed.mp4", ...).
ResourceFile videoResource(OnboardingStep step);
// The clips ship with the program; a missing one is logged by name and gives
// no value, so the page shows without its clip.
std::optional<std::filesystem::path> videoURL(OnboardingStep step);

} // namespace tw
