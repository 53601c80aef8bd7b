#include "SettingsFixture.h"

#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::SettingsFixture;
using R = SettingsReducer;
using State = R::State;
using Action = R::Action;

TEST(SettingsState, MailsAreLocalisedWithRealLineBreaksAndStampedWithTheUser) {
    SettingsFixture f;
    const State s = f.state();
    for (const FeedbackEmail* mail : {&s.feedbackEmail, &s.bugReportEmail, &s.featureRequestEmail}) {
        EXPECT_EQ(mail->address, "support@example.com");
        EXPECT_EQ(mail->emailForm, State::emailForm);
        EXPECT_EQ(mail->userIdKey, "USER-42");
    }
    EXPECT_EQ(s.feedbackEmail.subject, "Tintwell feedback");
    EXPECT_EQ(s.feedbackEmail.message, "");
    EXPECT_EQ(s.bugReportEmail.subject, "Bug report");
    EXPECT_EQ(s.bugReportEmail.message, "What happened?\nWhat did you expect?");
    EXPECT_EQ(s.featureRequestEmail.subject, "Feature request");
    EXPECT_EQ(s.featureRequestEmail.message, "I would like\nto have");
    EXPECT_EQ(State::emailForm.size(), 162u);
    EXPECT_EQ(State::emailForm.rfind("\n\n\n—————\nApp Version: %@\niOS: %@\nDevice: %@\nUser ID: %@\n—————\n", 0), 0u);
    EXPECT_FALSE(s.isSupportPresented());
    EXPECT_FALSE(s.isFAQPresented());
}

TEST(SettingsState, ReviewFlagComesFromTheSharedDefaultsKey) {
    SettingsFixture f;
    EXPECT_FALSE(f.state().reviewAsked.wrappedValue());
    ASSERT_TRUE(f.defaults.setBool("reviewAsked", true));
    EXPECT_TRUE(f.state().reviewAsked.wrappedValue());
}

TEST(SettingsState, EqualityIsIdentity) {
    SettingsFixture f;
    State a = f.state();
    EXPECT_FALSE(a == f.state());
    State copy = a;
    copy.set(State::isFAQPresentedKey, true);
    EXPECT_TRUE(copy == a);
}

TEST(ReplacingEscapedLineBreaks, TurnsBackslashNIntoLineFeeds) {
    EXPECT_EQ(replacingEscapedLineBreaks("a\\nb\\n"), "a\nb\n");
    EXPECT_EQ(replacingEscapedLineBreaks("\\\\n"), "\\\n"); // the second backslash starts the pair
    EXPECT_EQ(replacingEscapedLineBreaks("trailing\\"), "trailing\\");
    EXPECT_EQ(replacingEscapedLineBreaks("\\t stays"), "\\t stays");
}

TEST(SettingsReducer, FirstRateTapAsksForAReviewOnceAndLaterTapsOpenTheStorePage) {
    SettingsFixture f;
    {
        SettingsFixture::Store store(f.state(), R::body(), f.options());
        store.send(Action{R::rateUsTapped{}});
        EXPECT_EQ(f.calls->reviews, 1);
        EXPECT_TRUE(f.opener->opened.empty());
        EXPECT_EQ(f.defaults.boolValue("reviewAsked"), true);
        store.send(Action{R::rateUsTapped{}});
    }
    // A relaunch reads the stored flag.
    SettingsFixture::Store again(f.state(), R::body(), f.options());
    again.send(Action{R::rateUsTapped{}});
    EXPECT_EQ(f.calls->reviews, 1);
    EXPECT_EQ(f.opener->opened,
              (std::vector<std::string>{"https://store.example.com/tintwell", "https://store.example.com/tintwell"}));
}

TEST(SettingsReducer, FlagSetByTheExportFlowSkipsTheReviewPrompt) {
    SettingsFixture f;
    ASSERT_TRUE(f.defaults.setBool("reviewAsked", true));
    SettingsFixture::Store store(f.state(), R::body(), f.options());
    store.send(Action{R::rateUsTapped{}});
    EXPECT_EQ(f.calls->reviews, 0);
    EXPECT_EQ(f.opener->opened, std::vector<std::string>{"https://store.example.com/tintwell"});
}

TEST(SettingsReducer, PageRowsOpenTheirAddresses) {
    const struct {
        Action action;
        const char* url;
    } cases[] = {
        {R::privacyPolicyTapped{}, "https://example.com/privacy-policy"},
        {R::termsOfUseTapped{}, "https://example.com/terms-of-use"},
        {R::tutorialsTapped{}, "https://example.com/learn"},
        {R::instagramTapped{}, "https://instagram.example.com/tintwell"},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        SettingsFixture::Store store(f.state(), R::body(), f.options());
        store.send(c.action);
        EXPECT_EQ(f.opener->opened, std::vector<std::string>{c.url}) << caseNameOf(c.action);
    }
}

TEST(SettingsReducer, WithoutConfiguredAddressesNothingIsOpenedOrShared) {
    SettingsFixture f;
    f.links = {"support@example.com", "", "", ""};
    test::CapturedLog log;
    SettingsFixture::Store store(f.state(), R::body(), f.options());
    ASSERT_TRUE(f.defaults.setBool("reviewAsked", true));
    for (Action a : {Action{R::privacyPolicyTapped{}}, Action{R::termsOfUseTapped{}}, Action{R::tutorialsTapped{}},
                     Action{R::instagramTapped{}}, Action{R::rateUsTapped{}}, Action{R::shareAppTapped{}}})
        store.send(a);
    EXPECT_TRUE(f.opener->opened.empty());
    EXPECT_TRUE(f.calls->shares.empty());
    EXPECT_EQ(log.lines.size(), 6u);
    // Each is told to the desktop client, which says so in the window.
    EXPECT_EQ(f.calls->unsetAddresses, (std::vector<std::string>{"privacy policy", "terms of use", "tutorials",
                                                                 "Instagram page", "store page", "store page"}));
}

TEST(SettingsReducer, AnAddressTheDesktopRefusesIsLoggedAndStateStays) {
    SettingsFixture f;
    f.opener->succeeds = false;
    test::CapturedLog log;
    SettingsFixture::Store store(f.state(), R::body(), f.options());
    store.send(Action{R::privacyPolicyTapped{}});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("privacy policy"), std::string::npos);
}

TEST(SettingsReducer, SupportAndFAQAreShownByTheirTapsAndHiddenThroughBindings) {
    SettingsFixture f;
    SettingsFixture::Store store(f.state(), R::body(), f.options());
    store.send(Action{R::supportTapped{}}, [](State& s) { s.set(State::isSupportPresentedKey, true); });
    store.send(Action{R::faqTapped{}}, [](State& s) { s.set(State::isFAQPresentedKey, true); });
    store.send(Action{R::binding::set(State::isFAQPresentedKey, false)},
               [](State& s) { s.set(State::isFAQPresentedKey, false); });
    store.send(Action{R::binding::set(State::isSupportPresentedKey, false)},
               [](State& s) { s.set(State::isSupportPresentedKey, false); });
    // A binding that changes nothing leaves the state as it is.
    store.send(Action{R::binding::set(State::isSupportPresentedKey, false)});
    store.send(Action{R::supportTapped{}}, [](State& s) { s.set(State::isSupportPresentedKey, true); });
    EXPECT_TRUE(f.opener->opened.empty());
}

TEST(SettingsReducer, SupportRowsOpenTheirMails) {
    const struct {
        Action action;
        const char* subject;
        const char* bodyStart;
    } cases[] = {
        {R::contactUsTapped{}, "Tintwell feedback", "\n\n\n—————\nApp Version: "},
        {R::reportBugTapped{}, "Bug report", "What happened?\nWhat did you expect?\n\n\n—————\n"},
        {R::requestFeatureTapped{}, "Feature request", "I would like\nto have\n\n\n—————\n"},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        SettingsFixture::Store store(f.state(), R::body(), f.options());
        store.send(c.action);
        ASSERT_EQ(f.opener->opened.size(), 1u) << caseNameOf(c.action);
        const std::string& url = f.opener->opened[0];
        EXPECT_EQ(url.rfind("mailto:support@example.com?subject=", 0), 0u) << url;
        EXPECT_EQ(test::queryValue(url, "subject"), c.subject);
        const std::string body = test::queryValue(url, "body");
        EXPECT_EQ(body.rfind(c.bodyStart, 0), 0u) << body;
        EXPECT_NE(body.find("\nUser ID: USER-42\n"), std::string::npos) << body;
    }
}

TEST(SettingsReducer, MailFailuresAreOnlyLogged) {
    {
        SettingsFixture f;
        f.opener->succeeds = false;
        test::CapturedLog log;
        SettingsFixture::Store store(f.state(), R::body(), f.options());
        store.send(Action{R::contactUsTapped{}});
        EXPECT_EQ(log.lines, std::vector<std::string>{"Failed to open email client"});
    }
    {
        SettingsFixture f;
        f.links.supportMailbox.clear(); // a build without a mailbox
        test::CapturedLog log;
        SettingsFixture::Store store(f.state(), R::body(), f.options());
        store.send(Action{R::reportBugTapped{}});
        EXPECT_TRUE(f.opener->opened.empty());
        EXPECT_EQ(log.lines, std::vector<std::string>{"No address for the support mailbox"});
        EXPECT_EQ(f.calls->unsetAddresses, std::vector<std::string>{"support mailbox"});
    }
}

TEST(SettingsReducer, ShareAndLanguageGoToTheDesktopClient) {
    SettingsFixture f;
    SettingsFixture::Store store(f.state(), R::body(), f.options());
    store.send(Action{R::shareAppTapped{}});
    store.send(Action{R::languageTapped{}});
    EXPECT_EQ(f.calls->shares, (std::vector<std::pair<std::string, std::string>>{{"", "https://store.example.com/tintwell"}}));
    EXPECT_EQ(f.calls->appSettings, 1);
    EXPECT_TRUE(f.opener->opened.empty());
}

} // namespace
} // namespace tw
