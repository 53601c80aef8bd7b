#pragma once

#include "Features/TabBar/Settings/ProductLinks.h"
#include "Features/TabBar/Settings/SettingsClient.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Foundation/UserDefaults.h"
#include "UI/Core/FeedbackEmail.h"

#include <string>
#include <string_view>
#include <variant>

namespace tw {

// The profile tab: rating the app, the product's pages, sharing, the three
// support mails and the support and FAQ screens. Every action is handled on
// the spot through the desktop's services; none returns an effect.
struct SettingsReducer {
    struct State {
        static constexpr std::string_view reviewAskedKey = "reviewAsked";
        // The footer of every support mail: three empty lines for the user's
        // text, then what support needs to place the report.
        static const std::string emailForm;

        // Over the standard defaults, the main bundle's mailbox and the
        // install's user id (made now when the keychain has none).
        State();
        State(UserDefaults& defaults, const ProductLinks& links, const std::string& userID);

        UUID id = UUID::random();
        // Shared with the export flow's rate prompt (same key).
        UserDefault<bool> reviewAsked;
        TW_TRACKED(bool, isSupportPresented, false);
        TW_TRACKED(bool, isFAQPresented, false);
        FeedbackEmail feedbackEmail;
        FeedbackEmail bugReportEmail;
        FeedbackEmail featureRequestEmail;

        // One settings page is one identity, whatever its flags say.
        friend bool operator==(const State& a, const State& b) { return a.id == b.id; }
        TW_OBSERVABLE_STATE();
    };

    using binding = BindingAction<State>;
    struct rateUsTapped {};
    struct privacyPolicyTapped {};
    struct termsOfUseTapped {};
    struct supportTapped {};
    struct faqTapped {};
    struct contactUsTapped {};
    struct reportBugTapped {};
    struct requestFeatureTapped {};
    struct shareAppTapped {};
    struct tutorialsTapped {};
    struct instagramTapped {};
    struct languageTapped {};
    using Action = std::variant<binding, rateUsTapped, privacyPolicyTapped, termsOfUseTapped, supportTapped,
                                faqTapped, contactUsTapped, reportBugTapped, requestFeatureTapped, shareAppTapped,
                                tutorialsTapped, instagramTapped, languageTapped>;

    Dependency<URLOpenerKey> urlOpener;
    Dependency<SettingsClientKey> settingsClient;
    Dependency<ProductLinksKey> productLinks;

    // The binding reducer, then this feature.
    static Reducer<State, Action> body();
    Effect<Action> reduce(State& state, const Action& action) const;

private:
    void rateApp(State& state) const;
    void shareApp() const;
    void openAppSettings() const;
    void open(std::string_view what, const std::string& url) const;
    void sendMail(const FeedbackEmail& mail) const;
    void addressNotSet(std::string_view what) const;
};

// "\n" written out in a localised text (a backslash and an "n") becomes a line break.
std::string replacingEscapedLineBreaks(std::string_view text);

} // namespace tw
