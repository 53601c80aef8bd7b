#include "Features/TabBar/Settings/SupportList.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

std::string_view titleKey(SupportList row) {
    switch (row) {
    case SupportList::faq: return "settings.support.item.faq";
    // The contact row shares its title with the older "settings.item." family.
    case SupportList::contactUs: return "settings.item.contact_us";
    case SupportList::reportBug: return "settings.support.item.report_bug";
    case SupportList::requestFeature: return "settings.support.item.request_feature";
    }
    return {};
}

std::string title(SupportList row) { return localized(titleKey(row)); }

std::string_view systemIcon(SupportList row) {
    switch (row) {
    case SupportList::faq: return "questionmark.circle.fill";
    case SupportList::contactUs: return "envelope.fill";
    case SupportList::reportBug: return "ladybug.fill";
    case SupportList::requestFeature: return "lightbulb.fill";
    }
    return {};
}

std::optional<std::string_view> trailingSymbol(SupportList row) {
    if (row == SupportList::faq) return "chevron.right";
    return std::nullopt;
}

SettingsReducer::Action action(SupportList row) {
    using R = SettingsReducer;
    switch (row) {
    case SupportList::faq: return R::faqTapped{};
    case SupportList::contactUs: return R::contactUsTapped{};
    case SupportList::reportBug: return R::reportBugTapped{};
    case SupportList::requestFeature: return R::requestFeatureTapped{};
    }
    return R::faqTapped{};
}

} // namespace tw
