#include "Features/Splash/SplashReducer.h"

#include "Features/Onboarding/OnboardingReducer.h"
#include "Platform/Architecture/CasePath.h"
#include "Rendering/LutLoader.h"
#include "Video/ExportEncoderProbe.h"

namespace tw {

namespace {

using Feature = SplashReducer;
using Action = Feature::Action;

void liveCatalogue(bool isVersionUpdated) { LutLoader::prepareLibrary(isVersionUpdated); }

// The probe runs under the cache's lock, once per process however many callers
// arrive together; a filled cache returns at once.
void liveCapabilities() { (void)ExportEncoderProbe::shared().cached(); }

} // namespace

SplashReducer::State::State(bool versionUpdated, UserDefaults& defaults)
    : isUserOnboarded(UserDefault<bool>::stored(defaults, std::string(OnboardingReducer::kOnboardedKey), false)) {
    isVersionUpdatedStorage_.value = versionUpdated;
}

Effect<Action> SplashReducer::reduce(State& state, const Action& action) const {
    if (!is<view>(action)) return Effect<Action>::none(); // authorizationSucceeded is the root's
    const bool isVersionUpdated = state.isVersionUpdated();
    auto catalogue = preparation.prepareLookCatalogue ? preparation.prepareLookCatalogue : liveCatalogue;
    auto capabilities = preparation.warmExportCapabilities ? preparation.warmExportCapabilities : liveCapabilities;
    // The warm-up runs beside the catalogue and holds nothing up: the splash
    // lasts exactly as long as the catalogue takes.
    return Effect<Action>::merge(
        Effect<Action>::run([capabilities](Send<Action>, std::stop_token) { capabilities(); }),
        Effect<Action>::run([catalogue, isVersionUpdated](Send<Action> send, std::stop_token stop) {
            catalogue(isVersionUpdated);
            if (stop.stop_requested()) return;
            send(Action{authorizationSucceeded{}});
        }));
}

} // namespace tw
