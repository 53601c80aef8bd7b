#include "Features/TabBar/Settings/FAQItem.h"
#include "Features/TabBar/Settings/SettingsList.h"
#include "Features/TabBar/Settings/SupportList.h"
#include "Platform/Architecture/AllCasePaths.h"
#include "SettingsTestBundle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tw {
namespace {

using Opt = std::optional<std::string_view>;

TEST(SettingsList, RowsInDeclarationOrderWithTheirPicturesSymbolsAndActions) {
    const struct {
        SettingsList row;
        std::string_view title;
        Opt icon;
        Opt symbol;
        Opt trailing;
        std::string_view action;
    } table[] = {
        {SettingsList::rateApp, "settings.item.rate_app", "Like", {}, {}, "rateUsTapped"},
        {SettingsList::privacyPolicy, "settings.item.privacy_policy", "Shield Check", {}, "arrow.up.right", "privacyPolicyTapped"},
        {SettingsList::termsOfUse, "settings.item.terms_of_use", "Notebook Minimalistic", {}, "arrow.up.right", "termsOfUseTapped"},
        {SettingsList::support, "settings.item.support", "Dialog", {}, "chevron.right", "supportTapped"},
        {SettingsList::shareApp, "settings.item.share_app", "Forward", {}, {}, "shareAppTapped"},
        {SettingsList::tutorials, "settings.item.tutorials", {}, "globe", "arrow.up.right", "tutorialsTapped"},
        {SettingsList::instagram, "settings.item.instagram", "InstagramGlyph", {}, "arrow.up.right", "instagramTapped"},
        {SettingsList::language, "settings.item.language", {}, "character.bubble", "arrow.up.right", "languageTapped"},
    };
    ASSERT_EQ(allSettingsListCases.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& t = table[i];
        SCOPED_TRACE(t.title);
        EXPECT_EQ(allSettingsListCases[i], t.row);
        EXPECT_EQ(titleKey(t.row), t.title);
        EXPECT_EQ(icon(t.row), t.icon);
        EXPECT_EQ(systemIcon(t.row), t.symbol);
        EXPECT_NE(icon(t.row).has_value(), systemIcon(t.row).has_value()); // exactly one picture
        EXPECT_EQ(trailingSymbol(t.row), t.trailing);
        EXPECT_EQ(caseNameOf(action(t.row)), t.action);
    }
    EXPECT_EQ(title(SettingsList::support), "Support"); // localised on read
}

TEST(SettingsList, IdIsNewOnEveryRead) {
    EXPECT_NE(id(SettingsList::support), id(SettingsList::support));
}

TEST(SettingsList, SectionsGroupTheRowsIntoFourCards) {
    using S = SettingsList;
    EXPECT_EQ(settingsSections(), (std::vector<std::vector<S>>{{S::language},
                                                               {S::support, S::rateApp, S::shareApp},
                                                               {S::tutorials, S::instagram},
                                                               {S::privacyPolicy, S::termsOfUse}}));
}

TEST(SettingsList, OnlyTheLanguageRowHasAValueAndOnlyWhenTheLocaleNamesIt) {
    std::vector<std::string> asked;
    const LanguageNamer english = [&](std::string_view code) -> std::optional<std::string> {
        asked.emplace_back(code);
        return std::string("English");
    };
    EXPECT_EQ(rowDetail(SettingsList::language, english), "English");
    EXPECT_EQ(asked, std::vector<std::string>{appLocalization()});
    for (SettingsList row : allSettingsListCases) {
        if (row != SettingsList::language) {
            EXPECT_EQ(rowDetail(row, english), std::nullopt);
        }
    }
    const LanguageNamer unnamed = [](std::string_view) { return std::optional<std::string>(); };
    EXPECT_EQ(rowDetail(SettingsList::language, unnamed), std::nullopt);
    EXPECT_EQ(rowDetail(SettingsList::language, {}), std::nullopt);
}

TEST(AppLocalization, IsTheLocaleLanguageWithTablesElseEnglish) {
    const auto only = [](std::string_view have) { return [have](std::string_view code) { return code == have; }; };
    EXPECT_EQ(appLocalization("fr_FR.UTF-8", only("fr")), "fr");
    EXPECT_EQ(appLocalization("fr_FR.UTF-8", only("de")), "en");
    EXPECT_EQ(appLocalization("C", only("c")), "en");
    EXPECT_EQ(appLocalization("../../etc", only("..")), "en");
}

TEST(SupportList, RowsInOrderOnlyFAQHasAChevron) {
    const struct {
        SupportList row;
        std::string_view title;
        std::string_view symbol;
        Opt trailing;
        std::string_view action;
    } table[] = {
        {SupportList::faq, "settings.support.item.faq", "questionmark.circle.fill", "chevron.right", "faqTapped"},
        {SupportList::contactUs, "settings.item.contact_us", "envelope.fill", {}, "contactUsTapped"},
        {SupportList::reportBug, "settings.support.item.report_bug", "ladybug.fill", {}, "reportBugTapped"},
        {SupportList::requestFeature, "settings.support.item.request_feature", "lightbulb.fill", {}, "requestFeatureTapped"},
    };
    ASSERT_EQ(allSupportListCases.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& t = table[i];
        SCOPED_TRACE(t.title);
        EXPECT_EQ(allSupportListCases[i], t.row);
        EXPECT_EQ(titleKey(t.row), t.title);
        EXPECT_EQ(systemIcon(t.row), t.symbol);
        EXPECT_EQ(trailingSymbol(t.row), t.trailing);
        EXPECT_EQ(caseNameOf(action(t.row)), t.action);
    }
}

TEST(FAQItem, OneQuestionWithItsAnswer) {
    ASSERT_EQ(allFAQItemCases.size(), 1u);
    EXPECT_EQ(questionKey(FAQItem::projectStorage), "settings.faq.project_storage.question");
    EXPECT_EQ(answerKey(FAQItem::projectStorage), "settings.faq.project_storage.answer");
    EXPECT_EQ(question(FAQItem::projectStorage), "Where are my projects kept?");
    EXPECT_EQ(faqContactURL, "tintwell-support://contact");
}

} // namespace
} // namespace tw
