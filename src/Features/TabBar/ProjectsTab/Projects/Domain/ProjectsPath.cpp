#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPath.h"

namespace tw {

ProjectsPath::Identity ProjectsPath::identity(const State& state) {
    return tw::visit([&](const auto& element) { return Identity{state.index(), element.state.stateIdentity()}; },
                      state);
}

void ProjectsPath::renewIdentity(State& state) {
    tw::visit([](auto& element) { element.state.renewStateIdentity(); }, state);
}

namespace {

// The projects feature pops an editor on its `popToBack`, so the screen's own
// disappearance arrives when the editor is gone and is dropped. Leaving
// therefore runs the editor's disappearance here, right after `popToBack`,
// while the editor still exists: the caches are purged and the player is torn
// down. Its effects start first, so the project that `popToBack` hands on,
// with every edit and a preview rendered before the teardown, is the last one
// the parent takes.
template <class Editor, class EditorState, class Wrap>
auto leaveOrReduce(const Editor& editor, EditorState& state, const typename Editor::Action& action, Wrap wrap) {
    using EditorAction = typename Editor::Action;
    using Leave = std::conditional_t<std::is_same_v<EditorAction, ImageReducer::Action>, image_action::popToBack,
                                     video_action::popToBack>;
    using Disappear = std::conditional_t<std::is_same_v<EditorAction, ImageReducer::Action>,
                                         image_action::onDisappear, video_action::onDisappear>;
    if (!tw::holds_alternative<Leave>(action)) return editor.reduce(state, action).map(wrap);
    auto handedOn = editor.reduce(state, action);
    auto disappearance = editor.reduce(state, EditorAction{Disappear{}});
    using Result = decltype(handedOn.map(wrap));
    // Built by hand: GCC 12 misreads the list-built vector of the variadic
    // merge here as freeing a pointer it never allocated (-Wfree-nonheap-object).
    std::vector<Result> both;
    both.reserve(2);
    both.push_back(disappearance.map(wrap));
    both.push_back(handedOn.map(wrap));
    return Result::merge(std::move(both));
}

} // namespace

Effect<ProjectsPath::Action> ProjectsPath::reduce(State& state, const Action& action) const {
    if (auto* photo = tw::get_if<imageFilterState>(&state)) {
        if (const auto* a = tw::get_if<imageFilterAction>(&action))
            return leaveOrReduce(image, photo->state, a->action,
                                 [](ImageReducer::Action child) { return Action{imageFilterAction{std::move(child)}}; });
    } else if (auto* clip = tw::get_if<videoFilterState>(&state)) {
        if (const auto* a = tw::get_if<videoFilterAction>(&action))
            return leaveOrReduce(video, clip->state, a->action,
                                 [](VideoReducer::Action child) { return Action{videoFilterAction{std::move(child)}}; });
    }
    return Effect<Action>::none();
}

} // namespace tw
