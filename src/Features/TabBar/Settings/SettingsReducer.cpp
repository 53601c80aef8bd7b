#include "Features/TabBar/Settings/SettingsReducer.h"

#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "UI/Core/User.h"

#include <type_traits>

namespace tw {

namespace {

using Self = SettingsReducer;

FeedbackEmail makeEmail(const ProductLinks& links, std::string_view subjectKey, std::string message,
                        const std::string& userID) {
    return {links.supportMailbox, localized(subjectKey), std::move(message), Self::State::emailForm, userID};
}

} // namespace

const std::string SettingsReducer::State::emailForm =
    "\n\n\n—————\nApp Version: %@\niOS: %@\nDevice: %@\nUser ID: %@\n—————\n"
    "* Please don’t delete the information above. It will help us serve you faster.";

std::string replacingEscapedLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

SettingsReducer::State::State() : State(UserDefaults::standard(), ProductLinks::main(), User::shared().userID()) {}

SettingsReducer::State::State(UserDefaults& defaults, const ProductLinks& links, const std::string& userID)
    : reviewAsked(UserDefault<bool>::stored(defaults, std::string(reviewAskedKey), false)),
      feedbackEmail(makeEmail(links, "settings.email.subject", {}, userID)),
      bugReportEmail(makeEmail(links, "settings.email.bug_report_subject",
                               replacingEscapedLineBreaks(localized("settings.email.bug_report_message")), userID)),
      featureRequestEmail(makeEmail(links, "settings.email.feature_request_subject",
                                    replacingEscapedLineBreaks(localized("settings.email.feature_request_message")),
                                    userID)) {}

Reducer<SettingsReducer::State, SettingsReducer::Action> SettingsReducer::body() {
    return combine<State, Action>(BindingReducer<State, Action>{}, SettingsReducer{});
}

void SettingsReducer::rateApp(State& state) const {
    if (state.reviewAsked.wrappedValue()) {
        open("store page", productLinks().appStorePage);
        return;
    }
    // Kept before the prompt is asked for: whatever the prompt does, the next
    // tap goes to the store page.
    if (auto stored = state.reviewAsked.setWrappedValue(true); !stored)
        Logger::shared().warning("Could not store reviewAsked: " + stored.error().message);
    if (const auto client = settingsClient(); client.requestReview) client.requestReview();
}

void SettingsReducer::shareApp() const {
    const auto storePage = productLinks().appStorePage;
    if (storePage.empty()) return addressNotSet("store page");
    if (const auto client = settingsClient(); client.shareApp) client.shareApp({}, storePage);
}

void SettingsReducer::openAppSettings() const {
    if (const auto client = settingsClient(); client.openAppSettings) client.openAppSettings();
}

void SettingsReducer::addressNotSet(std::string_view what) const {
    Logger::shared().warning("No address for the " + std::string(what));
    if (const auto client = settingsClient(); client.reportAddressNotSet) client.reportAddressNotSet(std::string(what));
}

void SettingsReducer::sendMail(const FeedbackEmail& mail) const {
    if (mail.address.empty()) return addressNotSet("support mailbox");
    mail.open();
}

void SettingsReducer::open(std::string_view what, const std::string& url) const {
    if (url.empty()) return addressNotSet(what);
    if (auto opened = urlOpener()->open(url); !opened)
        Logger::shared().error("Could not open the " + std::string(what) + ": " +
                               std::string(description(opened.error())));
}

Effect<SettingsReducer::Action> SettingsReducer::reduce(State& state, const Action& action) const {
    const auto page = [this](std::string_view what, std::string_view path) {
        open(what, productLinks().websitePage(path).value_or(std::string()));
    };
    std::visit(
        [&]<class Case>(const Case&) {
            if constexpr (std::is_same_v<Case, rateUsTapped>) rateApp(state);
            else if constexpr (std::is_same_v<Case, privacyPolicyTapped>) page("privacy policy", "/privacy-policy");
            else if constexpr (std::is_same_v<Case, termsOfUseTapped>) page("terms of use", "/terms-of-use");
            else if constexpr (std::is_same_v<Case, tutorialsTapped>) page("tutorials", "/learn");
            else if constexpr (std::is_same_v<Case, supportTapped>) state.set(State::isSupportPresentedKey, true);
            else if constexpr (std::is_same_v<Case, faqTapped>) state.set(State::isFAQPresentedKey, true);
            else if constexpr (std::is_same_v<Case, contactUsTapped>) sendMail(state.feedbackEmail);
            else if constexpr (std::is_same_v<Case, reportBugTapped>) sendMail(state.bugReportEmail);
            else if constexpr (std::is_same_v<Case, requestFeatureTapped>) sendMail(state.featureRequestEmail);
            else if constexpr (std::is_same_v<Case, shareAppTapped>) shareApp();
            else if constexpr (std::is_same_v<Case, instagramTapped>) open("Instagram page", productLinks().instagramPage);
            else if constexpr (std::is_same_v<Case, languageTapped>) openAppSettings();
            // binding: already written by the binding reducer.
        },
        action);
    return Effect<Action>::none();
}

} // namespace tw
