#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportReducer.h"
#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Architecture/ForEachStack.h"
#include "Platform/Architecture/IfLet.h"
#include "Platform/Architecture/Presentation.h"

namespace tw {

namespace {

namespace pa = ProjectsActions;
using State = ProjectsReducerState;
using Action = ProjectsReducerAction;

struct Core {
    Effect<Action> reduce(State& state, const Action& action) const { return ProjectsReducer::reduceCore(state, action); }
};

Reducer<State, Action> makeBody() {
    auto stack = forEachStack<State, Action>(Core{}, State::pathKey, ChildPath(&pa::path::action), ProjectsPath{});
    auto gallery = presentation<State, Action>(std::move(stack), State::galleryAccessKey,
                                               ChildPath(&pa::galleryAccess::action), GalleryPermissionReducer{});
    // The export flow whole, with its bindings and alert: the screen's rating
    // prompt, share sheet and alerts are written through them.
    auto exporting = ifLet<State, Action>(std::move(gallery), State::exportStateKey,
                                          ChildPath(&pa::exportAction::action), ExportReducer::body());
    auto batchExport = presentation<State, Action>(std::move(exporting), State::batchExportKey,
                                                   ChildPath(&pa::batchExport::action), BatchExportReducer{});
    auto whatIsNew = presentation<State, Action>(std::move(batchExport), State::whatIsNewKey,
                                                 ChildPath(&pa::whatIsNew::action), WhatIsNewReducer{});
    return combine<State, Action>(BindingReducer<State, Action>{}, std::move(whatIsNew));
}

} // namespace

Effect<ProjectsReducer::Action> ProjectsReducer::reduce(State& state, const Action& action) const {
    static const Reducer<State, Action> body = makeBody();
    return body.reduce(state, action);
}

} // namespace tw
