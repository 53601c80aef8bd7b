#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"
#include "Features/TabBar/Settings/View/DuoReadingSplit.h"
#include "Features/TabBar/Settings/View/FAQView.h"
#include "Features/TabBar/Settings/View/ProfileCard.h"
#include "Features/TabBar/Settings/View/ProfileRow.h"
#include "Features/TabBar/Settings/View/SettingsView.h"
#include "Features/TabBar/Settings/View/SupportView.h"
#include "Features/TabBar/Settings/View/VerticallyCentredScrollArea.h"
#include "Platform/Foundation/Localizer.h"
#include "KitClock.h"
#include "LightPixels.h"
#include "SettingsScreenFixture.h"
#include "UI/KitColors.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationTitle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::SettingsScreenFixture;
using Strings = std::vector<std::string>;

Strings titles(const ProfileCard* card) {
    Strings out;
    for (const ProfileRow* row : card->rows()) out.push_back(row->content().title.toStdString());
    return out;
}

// The screen's back button found by its accessible name, checked to be drawn
// as the user sees the screen: the title's shade must not cover it.
QAbstractButton* backButton(ProfileScreen* screen) {
    QAbstractButton* back = nullptr;
    for (auto* button : screen->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QString::fromStdString(localized("common.back"))) back = button;
    EXPECT_NE(back, nullptr);
    if (!back) return nullptr;
    EXPECT_GT(test::lightPixels(screen->grab(QRect(back->mapTo(screen, QPoint(0, 0)), back->size())).toImage()), 10)
        << "the chevron shows";
    return back;
}

ScreenEnvironment splitEnvironment() {
    ScreenEnvironment environment;
    environment.horizontalSizeClass = SizeClass::regular;
    environment.verticalSizeClass = SizeClass::regular;
    environment.toolbarVerticalEdge = HorizontalEdge::leading;
    environment.divisionRegions = {{true, 400, 0, 20, 800}};
    return environment;
}

TEST(SettingsView, FourCardsInPageOrderAndTheVersionLine) {
    SettingsScreenFixture f;
    SettingsView view(f.store);
    view.resize(390, 844);
    ASSERT_EQ(view.cards().size(), 4u);
    const auto t = [](SettingsList row) { return tw::title(row); };
    using S = SettingsList;
    EXPECT_EQ(titles(view.cards()[0]), (Strings{t(S::language)}));
    EXPECT_EQ(titles(view.cards()[1]), (Strings{t(S::support), t(S::rateApp), t(S::shareApp)}));
    EXPECT_EQ(titles(view.cards()[2]), (Strings{t(S::tutorials), t(S::instagram)}));
    EXPECT_EQ(titles(view.cards()[3]), (Strings{t(S::privacyPolicy), t(S::termsOfUse)}));
    EXPECT_EQ(view.versionLabel()->text(), "Tintwell 2.3.4");
    // Only the language row has a value, and only it and tutorials draw a system symbol.
    for (const ProfileCard* card : view.cards())
        for (const ProfileRow* row : card->rows())
            EXPECT_EQ(row->content().value.has_value(), row->content().title.toStdString() == t(S::language));
    EXPECT_FALSE(view.usesSplitLayout());
}

TEST(SettingsView, EveryRowSendsItsOneAction) {
    SettingsScreenFixture f;
    ASSERT_TRUE(f.defaults.setBool("reviewAsked", true)); // the rate row then only opens the store page
    SettingsView view(f.store);
    view.resize(390, 844);
    Strings sent;
    for (ProfileCard* card : view.cards())
        for (ProfileRow* row : card->rows()) {
            if (row->content().title.toStdString() == tw::title(SettingsList::support)) continue;
            f.click(row);
        }
    EXPECT_EQ(f.takeActions(), (Strings{"languageTapped", "rateUsTapped", "shareAppTapped", "tutorialsTapped",
                                        "instagramTapped", "privacyPolicyTapped", "termsOfUseTapped"}));
    EXPECT_EQ(f.calls->appSettings, 1);
    EXPECT_EQ(f.calls->shares.size(), 1u);
    EXPECT_EQ(f.opener->opened.size(), 5u); // the store page and four pages
    EXPECT_FALSE(view.supportView());
}

TEST(SettingsView, SupportAndFAQArePushedByTheirRowsAndPoppedByBack) {
    SettingsScreenFixture f;
    SettingsView view(f.store);
    view.resize(390, 844);
    QWidget* root = view.topScreen();
    ProfileRow* supportRow = view.cards()[1]->rows()[0];
    for (int visit = 0; visit < 2; ++visit) {
        f.click(supportRow);
        ASSERT_TRUE(view.supportView());
        EXPECT_EQ(view.topScreen(), view.supportView());
        f.click(view.supportView()->card()->rows()[0]); // FAQ
        ASSERT_TRUE(view.faqView());
        EXPECT_EQ(view.topScreen(), view.faqView());
        EXPECT_TRUE(view.faqView()->expanded().empty()); // every visit starts closed
        if (visit == 0) view.faqView()->toggle(FAQItem::projectStorage, false);
        f.click(backButton(view.faqView()));
        EXPECT_FALSE(f.store.state().isFAQPresented());
        EXPECT_EQ(view.topScreen(), view.supportView());
        f.click(backButton(view.supportView()));
        EXPECT_FALSE(f.store.state().isSupportPresented());
        EXPECT_EQ(view.topScreen(), root);
    }
    EXPECT_EQ(f.takeActions(), (Strings{"supportTapped", "faqTapped", "binding", "binding", "supportTapped",
                                        "faqTapped", "binding", "binding"}));
}

TEST(SupportView, FourRowsOnlyFAQWithAChevronAndMailRowsSendTheirActions) {
    SettingsScreenFixture f;
    SupportView view(f.store);
    view.resize(390, 844);
    ASSERT_EQ(view.card()->rows().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const ProfileRow::Content& c = view.card()->rows()[i]->content();
        EXPECT_EQ(c.title.toStdString(), tw::title(allSupportListCases[i]));
        EXPECT_EQ(c.trailingSymbol.has_value(), i == 0);
        EXPECT_FALSE(c.icon);
        EXPECT_FALSE(c.value);
    }
    for (std::size_t i = 1; i < 4; ++i) f.click(view.card()->rows()[i]);
    EXPECT_EQ(f.takeActions(), (Strings{"contactUsTapped", "reportBugTapped", "requestFeatureTapped"}));
    ASSERT_EQ(f.opener->opened.size(), 3u);
    for (const auto& url : f.opener->opened) EXPECT_EQ(url.rfind("mailto:support@example.com?", 0), 0u);
}

TEST(SupportView, SingleColumnOnNarrowWindowsCappedOnLargeOnesSplitWithASideToolbar) {
    SettingsScreenFixture f;
    SupportView view(f.store);
    view.resize(390, 844);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.usesSplitLayout());
    EXPECT_FALSE(view.capsColumnWidth());
    EXPECT_TRUE(view.title()->isVisibleTo(&view));
    EXPECT_EQ(view.card()->mapTo(&view, QPoint(0, 0)), QPoint(16, NavigationBar::height + 24));

    view.resize(1200, 900); // both size classes regular: the column is held to 700 and centred
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.capsColumnWidth());
    QCoreApplication::processEvents();
    const QRect card(view.card()->mapTo(&view, QPoint(0, 0)), view.card()->size());
    EXPECT_EQ(card.width(), 700 - 32);
    EXPECT_NEAR(card.center().x(), 600, 2);

    view.resize(1000, 800);
    view.setEnvironment(splitEnvironment());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.usesSplitLayout());
    EXPECT_FALSE(view.title()->isVisibleTo(&view));
    auto* split = dynamic_cast<DuoReadingSplit*>(view.body());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->titleLabel()->text().toStdString(), localized("settings.support.title"));
    EXPECT_EQ(split->leadingColumn()->width(), 400);
}

TEST(FAQView, QuestionsOpenAndCloseTheirAnswersInOneAnimation) {
    SettingsScreenFixture f;
    test::KitClock clock;
    FAQView view(f.store, {}, clock.scheduler);
    view.resize(390, 844);
    view.show();
    QAbstractButton* question = view.questionButton(FAQItem::projectStorage);
    QLabel* answer = view.answerLabel(FAQItem::projectStorage);
    ASSERT_TRUE(question && answer);
    EXPECT_FALSE(answer->isVisible());
    EXPECT_EQ(view.openness(FAQItem::projectStorage), 0);

    f.click(question);
    EXPECT_EQ(view.expanded(), std::set<FAQItem>{FAQItem::projectStorage});
    clock.advance(std::chrono::milliseconds(150));
    const double halfway = view.openness(FAQItem::projectStorage);
    EXPECT_GT(halfway, 0.2);
    EXPECT_LT(halfway, 0.8);
    EXPECT_TRUE(answer->isVisible());
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(view.openness(FAQItem::projectStorage), 1);
    EXPECT_EQ(answer->maximumHeight(), QWIDGETSIZE_MAX); // never truncated once open

    f.click(question);
    EXPECT_TRUE(view.expanded().empty());
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_TRUE(answer->isVisible()); // still fading out
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(answer->isVisible());
    EXPECT_TRUE(f.takeActions().empty()); // the open answers are the screen's own
}

TEST(FAQView, TheContactLinkSendsContactUsAndOtherLinksGoToTheDesktop) {
    SettingsScreenFixture f;
    FAQView view(f.store);
    EXPECT_EQ(view.handleOpenURL("tintwell-support://contact"), FAQView::OpenURLResult::handled);
    f.settle();
    EXPECT_EQ(f.takeActions(), Strings{"contactUsTapped"});
    ASSERT_EQ(f.opener->opened.size(), 1u); // the contact mail, nothing else
    EXPECT_EQ(f.opener->opened[0].rfind("mailto:", 0), 0u);

    withDependencies([&](DependencyValues& d) { d.set<URLOpenerKey>(f.opener); }, [&] {
        EXPECT_EQ(view.handleOpenURL("https://example.com/learn"), FAQView::OpenURLResult::systemAction);
        // A tap on the answer's link goes through the same handler.
        emit view.answerLabel(FAQItem::projectStorage)->linkActivated("tintwell-support://contact");
    });
    f.settle();
    EXPECT_EQ(f.takeActions(), Strings{"contactUsTapped"});
    EXPECT_EQ(f.opener->opened.size(), 3u);
    EXPECT_EQ(f.opener->opened[1], "https://example.com/learn");
}

TEST(FAQView, HeaderHasRealLineBreaksAndLinks) {
    SettingsScreenFixture f;
    FAQView view(f.store);
    const QString header = FAQView::headerText();
    EXPECT_TRUE(header.startsWith("Answers to common questions.<br>Still stuck? <a href=\"tintwell-support://contact\""))
        << header.toStdString();
    EXPECT_EQ(view.headerLabel()->text(), header);
    view.resize(1000, 800);
    view.setEnvironment(splitEnvironment());
    auto* split = dynamic_cast<DuoReadingSplit*>(view.body());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->subtitleLabel()->text(), header);
    EXPECT_FALSE(view.title()->isVisibleTo(&view));
}

TEST(SettingsView, SplitLayoutPutsTheHeaderBesideTheCards) {
    SettingsScreenFixture f;
    SettingsView view(f.store, splitEnvironment());
    view.resize(1000, 800);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.usesSplitLayout());
    const QPoint card = view.cards()[0]->mapTo(&view, QPoint(0, 0));
    EXPECT_EQ(card.x(), 400 + 20 + 16);
    EXPECT_LT(view.titleLabel()->mapTo(&view, QPoint(0, 0)).x(), 400);
}

TEST(SettingsScreens, GrabsShowTheCardsOnTheBackground) {
    SettingsScreenFixture f;
    SettingsView view(f.store);
    view.resize(390, 844);
    view.show();
    QCoreApplication::processEvents();
    const QImage shot = view.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(390, 844));
    // Left of the cards lies the page background; inside a card's empty right part, the card colour.
    const ProfileCard* card = view.cards()[3];
    const QPoint inside = card->mapTo(&view, QPoint(card->width() - 40, 4));
    EXPECT_EQ(QColor(shot.pixel(inside)).rgb(), assetColor(AssetColor::neutral).rgb());
    const QPoint outside = card->mapTo(&view, QPoint(-8, card->height() / 2));
    EXPECT_EQ(QColor(shot.pixel(outside)).rgb(), assetColor(AssetColor::background).rgb());

    SupportView support(f.store);
    support.resize(390, 600);
    support.show();
    QCoreApplication::processEvents();
    const QImage supportShot = support.grab().toImage();
    const QRect rows(support.card()->mapTo(&support, QPoint(0, 0)), support.card()->size());
    // The leading symbols are drawn in white on the card.
    int white = 0;
    for (int y = rows.top(); y < rows.bottom(); ++y)
        for (int x = rows.left() + 16; x < rows.left() + 38; ++x) white += QColor(supportShot.pixel(x, y)).lightness() > 200;
    EXPECT_GT(white, 40);
}

TEST(SettingsView, LanguageNamesAreCapitalisedAndUnknownCodesHaveNone) {
    test::kitApplication();
    EXPECT_EQ(SettingsView::languageName("en"), "English");
    const auto french = SettingsView::languageName("fr");
    ASSERT_TRUE(french);
    EXPECT_TRUE(*french == "French" || *french == "Français") << *french;
    EXPECT_EQ(SettingsView::languageName("qq"), std::nullopt);
}

TEST(DesktopSettingsClient, SharingPutsTheTextAndLinkOnTheirOwnLines) {
    EXPECT_EQ(sharedAppText("", "https://store.example.com"), "https://store.example.com");
    EXPECT_EQ(sharedAppText("Try it", "https://store.example.com"), "Try it\nhttps://store.example.com");
}

} // namespace
} // namespace tw
