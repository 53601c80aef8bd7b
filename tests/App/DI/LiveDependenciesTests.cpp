#include "App/DI/LiveDependencies.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportSystemClient.h"
#include "Features/TabBar/Settings/ProductLinks.h"
#include "Features/TabBar/Settings/SettingsReducer.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Foundation/Localizer.h"
#include "Support/TemporaryDirectory.h"

#include "TestApplication.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

using R = SettingsReducer;
using Strings = std::vector<std::string>;

class RecordingOpener final : public URLOpener {
public:
    Strings opened;
    std::expected<void, URLOpenError> open(std::string_view url) override {
        opened.emplace_back(url);
        return {};
    }
};

using test::application;

// What one row did on the desktop.
struct Outcome {
    Strings opened;
    Strings copied;
    Strings notices;
};

// The settings rows as the program wires them: the live values installed over
// the defaults, with the desktop's services recorded instead of used.
class SettingsRows : public ::testing::Test {
protected:
    test::TemporaryDirectory folder{"tintwell-live-dependencies"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    ProductLinks links;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<Outcome> services = std::make_shared<Outcome>();
    DependencyValues values{DependencyContext::test};
    R::State state{defaults, links, "USER-7"};

    explicit SettingsRows(ProductLinks productLinks = {"support@example.com", "https://example.com",
                                                       "https://store.example.com/tintwell",
                                                       "https://instagram.example.com/tintwell"})
        : links(std::move(productLinks)) {
        installLiveDependencies(values, {[s = services](const std::string& text) { s->copied.push_back(text); },
                                         [s = services](const std::string& text) { s->notices.push_back(text); },
                                         opener},
                                FileWrites::system());
        values.set<ProductLinksKey>(links);
    }

    Outcome tap(const R::Action& action) {
        const std::size_t openedBefore = opener->opened.size();
        *services = {};
        DependencyScope scope(values);
        (void)R::body().reduce(state, action);
        Outcome outcome = *services;
        outcome.opened.assign(opener->opened.begin() + static_cast<std::ptrdiff_t>(openedBefore), opener->opened.end());
        return outcome;
    }
};

TEST_F(SettingsRows, EveryRowReachesTheDesktop) {
    struct Row {
        const char* name;
        R::Action action;
        std::string opens; // the start of the one address handed to the desktop, if any
        Strings copied;
        Strings notices;
    };
    const std::string mail = "mailto:support@example.com?subject=";
    const Row rows[] = {
        {"rate, the first time", R::rateUsTapped{}, links.appStorePage, {}, {}},
        {"rate again", R::rateUsTapped{}, links.appStorePage, {}, {}},
        {"privacy policy", R::privacyPolicyTapped{}, "https://example.com/privacy-policy", {}, {}},
        {"terms of use", R::termsOfUseTapped{}, "https://example.com/terms-of-use", {}, {}},
        {"tutorials", R::tutorialsTapped{}, "https://example.com/learn", {}, {}},
        {"instagram", R::instagramTapped{}, links.instagramPage, {}, {}},
        {"share", R::shareAppTapped{}, "", {links.appStorePage}, {localized("settings.share.link_copied")}},
        {"language", R::languageTapped{}, "", {}, {localized("settings.language.follows_desktop")}},
        {"contact", R::contactUsTapped{}, mail, {}, {}},
        {"bug report", R::reportBugTapped{}, mail, {}, {}},
        {"feature request", R::requestFeatureTapped{}, mail, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = tap(row.action);
        if (row.opens.empty()) {
            EXPECT_TRUE(outcome.opened.empty());
        } else {
            ASSERT_EQ(outcome.opened.size(), 1u);
            EXPECT_EQ(outcome.opened[0].rfind(row.opens, 0), 0u) << outcome.opened[0];
        }
        EXPECT_EQ(outcome.copied, row.copied);
        EXPECT_EQ(outcome.notices, row.notices);
    }
    EXPECT_TRUE(state.reviewAsked.wrappedValue());
}

// This copy of the program has none of its addresses: every row that needs one says so in the window.
class RowsWithoutAddresses : public SettingsRows {
protected:
    RowsWithoutAddresses() : SettingsRows(ProductLinks{}) {}
};

TEST_F(RowsWithoutAddresses, EveryRowThatNeedsAnAddressSaysItIsNotSet) {
    struct Row {
        const char* name;
        R::Action action;
        const char* what;
    };
    const Row rows[] = {
        {"rate, the first time", R::rateUsTapped{}, "store page"},
        {"rate again", R::rateUsTapped{}, "store page"},
        {"privacy policy", R::privacyPolicyTapped{}, "privacy policy"},
        {"terms of use", R::termsOfUseTapped{}, "terms of use"},
        {"tutorials", R::tutorialsTapped{}, "tutorials"},
        {"instagram", R::instagramTapped{}, "Instagram page"},
        {"share", R::shareAppTapped{}, "store page"},
        {"contact", R::contactUsTapped{}, "support mailbox"},
        {"bug report", R::reportBugTapped{}, "support mailbox"},
        {"feature request", R::requestFeatureTapped{}, "support mailbox"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = tap(row.action);
        EXPECT_TRUE(outcome.opened.empty());
        EXPECT_TRUE(outcome.copied.empty());
        EXPECT_EQ(outcome.notices, Strings{addressNotSetNotice(row.what)});
    }
    EXPECT_NE(addressNotSetNotice("privacy policy").find("privacy policy"), std::string::npos);
    // The language row needs no address.
    EXPECT_EQ(tap(R::languageTapped{}).notices, Strings{localized("settings.language.follows_desktop")});
}

TEST(LiveDependencies, TheExportFlowCopiesTheTagToTheDesktopClipboardFromAnyThread) {
    application();
    QGuiApplication::clipboard()->clear();
    DependencyValues values;
    installLiveDependencies(values, DesktopSettingsServices::live(), FileWrites::system());
    const auto system = values.get<ExportSystemClientKey>();
    system.copyToPasteboard("@tintwellapp #tintwell");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "@tintwellapp #tintwell");
    std::thread([&] { system.copyToPasteboard("from an effect"); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "from an effect");
}

TEST(LiveDependencies, TheProgramsSettingsClientSharesThroughTheDesktopClipboard) {
    application();
    QGuiApplication::clipboard()->clear();
    DependencyValues values;
    installLiveDependencies(values, DesktopSettingsServices::live(), FileWrites::system());
    values.get<SettingsClientKey>().shareApp("Try Tintwell", "https://store.example.com/tintwell");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Try Tintwell\nhttps://store.example.com/tintwell");
}

} // namespace
} // namespace tw
