#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPath.h"

namespace tw {

ProjectsPath::Identity ProjectsPath::identity(const State& state) {
    return std::visit([&](const auto& element) { return Identity{state.index(), element.state.stateIdentity()}; },
                      state);
}

void ProjectsPath::renewIdentity(State& state) {
    std::visit([](auto& element) { element.state.renewStateIdentity(); }, state);
}

Effect<ProjectsPath::Action> ProjectsPath::reduce(State& state, const Action& action) const {
    if (auto* photo = std::get_if<imageFilterState>(&state)) {
        if (const auto* a = std::get_if<imageFilterAction>(&action))
            return image.reduce(photo->state, a->action).map([](ImageReducer::Action child) {
                return Action{imageFilterAction{std::move(child)}};
            });
    } else if (auto* clip = std::get_if<videoFilterState>(&state)) {
        if (const auto* a = std::get_if<videoFilterAction>(&action))
            return video.reduce(clip->state, a->action).map([](VideoReducer::Action child) {
                return Action{videoFilterAction{std::move(child)}};
            });
    }
    return Effect<Action>::none();
}

} // namespace tw
