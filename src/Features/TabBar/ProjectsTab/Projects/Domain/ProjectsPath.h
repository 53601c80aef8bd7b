#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducer.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducer.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Foundation/UUID.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

namespace tw {

// The screens the projects feature's navigation stack holds
// (ProjectsReducer::Path): the photo editor or the video editor of one project.
struct ProjectsPath {
    struct imageFilterState {
        static constexpr std::string_view caseName = "imageFilter";
        ImageReducer::State state;
        friend bool operator==(const imageFilterState&, const imageFilterState&) = default;
    };
    struct videoFilterState {
        static constexpr std::string_view caseName = "videoFilter";
        VideoReducer::State state;
        friend bool operator==(const videoFilterState&, const videoFilterState&) = default;
    };
    using State = std::variant<imageFilterState, videoFilterState>;

    struct imageFilterAction {
        static constexpr std::string_view caseName = "imageFilter";
        ImageReducer::Action action;
    };
    struct videoFilterAction {
        static constexpr std::string_view caseName = "videoFilter";
        VideoReducer::Action action;
    };
    using Action = std::variant<imageFilterAction, videoFilterAction>;

    // The carried editor's identity, tagged with the case so a photo editor and
    // a video editor never share one.
    using Identity = std::pair<std::size_t, UUID>;
    static Identity identity(const State& state);
    // Gives the carried editor a fresh identity, keeping the case.
    static void renewIdentity(State& state);

    // An element's action reaches its editor only when the element holds that
    // editor; a photo-editor action for a video element is dropped.
    Effect<Action> reduce(State& state, const Action& action) const;

    ImageReducer image;
    VideoReducer video;
};

} // namespace tw
