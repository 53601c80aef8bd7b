// Every row of the profile tab, clicked as a person would, reaching the desktop
// through the services the program was given.
#include "Journeys/JourneyDriver.h"

#include "Platform/Desktop/URLOpener.h"
#include "Platform/Foundation/Bundle.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestHome.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// What reached the desktop, in order.
struct Desktop {
    // Addresses in the order they were handed over. The first test empties this before a click, so
    // what it holds afterwards came from that click.
    Strings opened;
    // Not emptied during a test, so its size at the end counts the copies of the whole run.
    Strings copied;
};

// Stands in for the desktop's opener and writes into a Desktop shared with the test, which keeps
// its own pointer and reads the record while the program holds the opener.
class RecordingOpener final : public URLOpener {
public:
    explicit RecordingOpener(std::shared_ptr<Desktop> desktop) : desktop_(std::move(desktop)) {}
    std::expected<void, URLOpenError> open(std::string_view url) override {
        // The view is copied into a string of its own, because the characters behind it need not
        // outlive the call.
        desktop_->opened.emplace_back(url);
        // An empty expected is success, so the caller carries on as if the address had opened.
        return {};
    }

private:
    std::shared_ptr<Desktop> desktop_;
};

// The built bundle with a product that has its addresses set: the shipped
// Info.json leaves them unset.
class BundleWithAddresses {
public:
    // Links each entry of the built resources into a temporary folder, leaving out Info.json so
    // that a real file with the addresses can be written under that name. The unnamed stream
    // closes at the end of its statement, so the file is complete before the override points the
    // program at the folder.
    BundleWithAddresses() {
        for (const auto& entry : fs::directory_iterator(test::builtResourceRoot()))
            if (entry.path().filename() != "Info.json") fs::create_directory_symlink(entry.path(), root() / entry.path().filename());
        std::ofstream(root() / "Info.json") << R"({
  "CFBundleName": "Tintwell",
  "CFBundleIdentifier": "app.tintwell.Tintwell",
  "CFBundleShortVersionString": "0.1.0",
  "AppGroupIdentifier": "group.tintwell",
  "TWSupportMailbox": "help@tintwell.test",
  "TWWebsiteURL": "https://tintwell.test/",
  "TWAppStoreURL": "https://store.tintwell.test/app",
  "TWInstagramURL": "https://instagram.tintwell.test/tintwell"
})";
        Bundle::setMainResourceRootOverride(root());
    }
    // Members are destroyed after this body runs, so the override is gone before the folder it
    // names.
    ~BundleWithAddresses() { Bundle::setMainResourceRootOverride(std::nullopt); }
    fs::path root() const { return folder_.path(); }

private:
    // Initialised before the constructor's body, which already needs root().
    test::TemporaryDirectory folder_{"tintwell-bundle"};
};

// The subject and body of a mail draft's address, after its recipient.
struct MailDraft {
    std::string recipient, subject, body;
};
MailDraft draftOf(const std::string& url) {
    const QUrl mail(QString::fromStdString(url));
    const QUrlQuery query(mail);
    return {mail.path().toStdString(), query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded).toStdString(),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).toStdString()};
}

TEST(SettingsJourney, EveryRowReachesItsDesktopServiceWithTheProductsAddresses) {
    // Declared before the home, which is built on its root, and so destroyed after it.
    BundleWithAddresses bundle;
    test::TestHome home(bundle.root());
    auto desktop = std::make_shared<Desktop>();
    // Starts from the live services and replaces just the two whose effects the test records.
    DesktopSettingsServices services = DesktopSettingsServices::live();
    services.copyToClipboard = [desktop](const std::string& text) { desktop->copied.push_back(text); };
    services.urlOpener = std::make_shared<RecordingOpener>(desktop);

    launchWithDesktop(services, [&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("Profile"));
        // Each row, and the one address it hands on (none: it copies or explains).
        struct Row {
            const char* title;
            const char* opens;
        };
        // The store row comes twice in a row: a second click must hand the address on again.
        for (const Row row : {Row{"Rate the app", "https://store.tintwell.test/app"},
                              Row{"Rate the app", "https://store.tintwell.test/app"},
                              Row{"Privacy Policy", "https://tintwell.test/privacy-policy"},
                              Row{"Terms of Use", "https://tintwell.test/terms-of-use"},
                              Row{"Tutorials", "https://tintwell.test/learn"},
                              Row{"Instagram", "https://instagram.tintwell.test/tintwell"}}) {
            SCOPED_TRACE(row.title);
            desktop->opened.clear();
            driver.click(QString::fromLatin1(row.title));
            // Comparing the whole list fails on a missing, wrong or extra address. There is no
            // wait, so the address has to be recorded by the time click() returns.
            EXPECT_EQ(desktop->opened, Strings{row.opens});
        }
        desktop->opened.clear();

        driver.click(QStringLiteral("Share the app"));
        EXPECT_EQ(desktop->copied, Strings{"https://store.tintwell.test/app"});
        EXPECT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Link copied")); }));

        driver.click(QStringLiteral("Language"));
        EXPECT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Tintwell uses your desktop's language")); }));
        // Last emptied before "Share the app", so this covers that row as well as "Language".
        EXPECT_TRUE(desktop->opened.empty());

        // The support screen's mails: a draft to the support mailbox each.
        driver.click(QStringLiteral("Support"));
        struct Mail {
            const char* title;
            const char* subject;
            const char* opening; // the body's start, before the form
        };
        // The version expected in the first body is the one BundleWithAddresses writes to
        // Info.json.
        for (const Mail mail : {Mail{"Contact us", "Tintwell feedback", "\n\n\n—————\nApp Version: 0.1.0\n"},
                                Mail{"Report a bug", "Bug report", "What happened?\nWhat did you expect"},
                                Mail{"Request a feature", "Feature request", "I would like Tintwell to"}}) {
            SCOPED_TRACE(mail.title);
            desktop->opened.clear();
            driver.click(driver.find(QString::fromLatin1(mail.title)));
            // Must stop here on failure, since the next lines read element 0.
            ASSERT_EQ(desktop->opened.size(), 1u);
            const MailDraft draft = draftOf(desktop->opened[0]);
            EXPECT_EQ(desktop->opened[0].rfind("mailto:", 0), 0u) << desktop->opened[0];
            EXPECT_EQ(draft.recipient, "help@tintwell.test");
            EXPECT_EQ(draft.subject, mail.subject);
            // rfind with position 0 can match only at the start, so 0 means the body begins with
            // this text.
            EXPECT_EQ(draft.body.rfind(mail.opening, 0), 0u) << draft.body;
            EXPECT_NE(draft.body.find("User ID: "), std::string::npos) << draft.body;
        }
        driver.click(QStringLiteral("FAQ"));
        EXPECT_NE(driver.find(QStringLiteral("Back")), nullptr);
        EXPECT_EQ(desktop->copied.size(), 1u) << "nothing else was copied";
    });
}

// The shipped bundle sets none of the product's addresses: each row that needs
// one says so in the window instead of doing nothing visible.
TEST(SettingsJourney, ARowWhoseAddressIsNotSetSaysSoInTheWindow) {
    test::TestHome home;
    auto desktop = std::make_shared<Desktop>();
    DesktopSettingsServices services = DesktopSettingsServices::live();
    // Replaced so that an address handed on by mistake is recorded for the last check.
    services.urlOpener = std::make_shared<RecordingOpener>(desktop);
    launchWithDesktop(services, [&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("Profile"));
        struct Row {
            const char* title;
            const char* notice;
        };
        for (const Row row : {Row{"Privacy Policy", "no address set for the privacy policy"},
                              Row{"Rate the app", "no address set for the store page"},
                              Row{"Instagram", "no address set for the Instagram page"}}) {
            SCOPED_TRACE(row.title);
            driver.click(QString::fromLatin1(row.title));
            EXPECT_TRUE(driver.waitUntil([&] { return showsText(QString::fromLatin1(row.notice)); }, 5s));
            driver.settle(2500ms); // the notice goes before the next row's comes
        }
        driver.click(QStringLiteral("Support"));
        driver.click(driver.find(QStringLiteral("Contact us")));
        EXPECT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("no address set for the support mailbox")); }, 5s));
        // Nothing empties the record in this test, so this one check covers the three rows and the
        // support mail together.
        EXPECT_TRUE(desktop->opened.empty()) << "nothing was handed to the desktop";
    });
}

} // namespace
} // namespace tw::journey
