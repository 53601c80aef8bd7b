#include "Features/TabBar/ProjectsTab/GalleryPermission/GalleryPermissionReducer.h"

#include "Platform/Architecture/CasePath.h"
#include "Platform/Services/Logger.h"

#include <string>

namespace tw {

namespace {

using Feature = GalleryPermissionReducer;
using Action = Feature::Action;
using State = Feature::State;

// The answer can take as long as the user does, so it is waited for off the main executor.
Effect<Action> requestAccess(PhotoLibrary& library) {
    return Effect<Action>::run([&library](Send<Action> send, std::stop_token stop) {
        const auto status = library.requestAuthorization(PhotoAccessLevel::readWrite);
        if (stop.stop_requested()) return;
        send(Action{Feature::permissionStatusChanged{status}});
    });
}

Effect<Action> recordAnswer(State& state) {
    // A refusal is an answer too: the user was asked, and is not asked again.
    if (auto stored = state.isGalleryAccessAsked.setWrappedValue(true); !stored)
        Logger::shared().error("Gallery permission: could not keep that access was asked: " + stored.error().message);
    return Effect<Action>::send(Action{Feature::dismiss{}});
}

} // namespace

GalleryPermissionReducer::State::State(UserDefaults& defaults)
    : isGalleryAccessAsked(UserDefault<bool>::stored(defaults, std::string(kAskedKey), false)) {}

Effect<Action> GalleryPermissionReducer::reduce(State& state, const Action& action) const {
    PhotoLibrary& photos = library ? *library : PhotoLibrary::shared();
    if (is<onAppear>(action)) {
        state.set(State::permissionStatusKey, photos.authorizationStatus(PhotoAccessLevel::readWrite));
        return Effect<Action>::none();
    }
    if (is<continueButtonTapped>(action)) return requestAccess(photos);
    if (is<permissionStatusChanged>(action)) return recordAnswer(state);
    return Effect<Action>::none(); // dismiss is the presenter's
}

} // namespace tw
