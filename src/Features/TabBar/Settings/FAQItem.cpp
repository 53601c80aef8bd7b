#include "Features/TabBar/Settings/FAQItem.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

std::string_view questionKey(FAQItem) { return "settings.faq.project_storage.question"; }
std::string_view answerKey(FAQItem) { return "settings.faq.project_storage.answer"; }
std::string question(FAQItem item) { return localized(questionKey(item)); }
std::string answer(FAQItem item) { return localized(answerKey(item)); }

} // namespace tw
