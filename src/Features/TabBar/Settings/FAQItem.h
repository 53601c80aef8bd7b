#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tw {

// The questions of the FAQ screen, in the order it shows them.
enum class FAQItem { projectStorage };

inline constexpr std::array<FAQItem, 1> allFAQItemCases{FAQItem::projectStorage};

// The app's own link inside answers: the FAQ screen turns it into the contact
// mail instead of handing it to the desktop.
inline constexpr std::string_view faqContactURL = "tintwell-support://contact";

std::string_view questionKey(FAQItem item);
std::string_view answerKey(FAQItem item);
// Localised on every read.
std::string question(FAQItem item);
std::string answer(FAQItem item);

} // namespace tw
