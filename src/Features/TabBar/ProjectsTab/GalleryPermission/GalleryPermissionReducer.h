#pragma once

#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Photos/PhotoAuthorizationStatus.h"
#include "Platform/Photos/PhotoLibrary.h"

#include <string_view>
#include <variant>

namespace tw {

// Asks the photo library for read-write access once the user has read why,
// records for good that it asked, whatever the answer, and asks the presenting
// projects feature to dismiss it. It never retries: what follows the answer is
// the presenter's business.
struct GalleryPermissionReducer {
    static constexpr std::string_view kAskedKey = "isGalleryAccessAsked";

    struct State {
        explicit State(UserDefaults& defaults = UserDefaults::standard());

        // Shared with the projects feature's flag over the same key; not observed.
        UserDefault<bool> isGalleryAccessAsked;
        TW_TRACKED(PhotoAuthorizationStatus, permissionStatus, PhotoAuthorizationStatus::notDetermined);

        friend bool operator==(const State& a, const State& b) {
            return a.isGalleryAccessAsked == b.isGalleryAccessAsked &&
                   a.permissionStatusStorage_ == b.permissionStatusStorage_;
        }
        TW_OBSERVABLE_STATE();
    };

    struct permissionStatusChanged {
        PhotoAuthorizationStatus status;
        friend bool operator==(const permissionStatusChanged&, const permissionStatusChanged&) = default;
    };
    struct onAppear {};
    struct continueButtonTapped {};
    struct dismiss {};
    using Action = std::variant<permissionStatusChanged, onAppear, continueButtonTapped, dismiss>;

    // The library asked; null for PhotoLibrary::shared(). Tests give their own.
    PhotoLibrary* library = nullptr;

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
