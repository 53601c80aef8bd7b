#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/AppSettingsPage.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewLanguageAnnouncement.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/URLOpener.h"

#include <optional>
#include <variant>

namespace tw {

// The what's-new sheet the projects feature presents after an update. Its state
// does not change while it is shown; the card sends `dismiss` when it has
// left, and the presenter then ends the presentation.
struct WhatIsNewReducer {
    struct State {
        TW_TRACKED(WhatsNewFeature, feature, WhatsNewFeature::stabilization());
        // Present: the card announces a language instead of the feature.
        TW_TRACKED(std::optional<WhatsNewLanguageAnnouncement>, languageAnnouncement, std::nullopt);

        friend bool operator==(const State&, const State&) = default;
        TW_OBSERVABLE_STATE();
    };

    struct onAppear {};
    struct dismiss {
        friend bool operator==(const dismiss&, const dismiss&) = default;
    };
    struct openLanguageSettings {};
    using Action = std::variant<onAppear, dismiss, openLanguageSettings>;

    Dependency<AppSettingsPageKey> appSettingsPage;
    Dependency<URLOpenerKey> urlOpener;

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
