#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatIsNewReducer.h"

#include "Platform/Architecture/CasePath.h"

namespace tw {

namespace {

using Feature = WhatIsNewReducer;
using Action = Feature::Action;

// The card has already animated away when this runs and takes no more input,
// so the sheet must be dismissed whether or not a settings page could be
// opened; otherwise an invisible sheet would cover the projects screen.
Effect<Action> openSettings(std::optional<std::string> page, std::shared_ptr<URLOpener> opener) {
    return Effect<Action>::run([page = std::move(page), opener = std::move(opener)](Send<Action> send,
                                                                                  std::stop_token stop) {
        if (page && opener) (void)opener->open(*page); // whether it opened changes nothing
        if (stop.stop_requested()) return;
        send(Action{Feature::dismiss{}});
    });
}

} // namespace

Effect<Action> WhatIsNewReducer::reduce(State&, const Action& action) const {
    if (is<openLanguageSettings>(action)) {
        auto page = appSettingsPage();
        return openSettings(page, page ? urlOpener() : nullptr);
    }
    return Effect<Action>::none(); // onAppear has nothing to do; dismiss is the presenter's
}

} // namespace tw
