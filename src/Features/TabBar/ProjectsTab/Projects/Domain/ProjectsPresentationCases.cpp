#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPresentationCases.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"

namespace tw::projects_cases {

namespace {

using Effect_ = Effect<Action>;

Effect_ importBusyNotice() { return Effect_::send(Action{pa::batchNoticeShown{BatchNotice::importBusy()}}); }

} // namespace

Effect_ handle(State& state, const pa::addProjectTapped&) {
    if (refusesImport(state)) return Effect_::none();
    if (state.batchImport()) return importBusyNotice();
    return Effect_::send(Action{pa::askGalleryAccess{}});
}

Effect_ handle(State& state, const pa::askGalleryAccess&) {
    if (state.isGalleryAccessAsked.wrappedValue()) return Effect_::send(Action{pa::showGalleryPicker{}});
    return Effect_::send(Action{pa::navigateToGalleryPermission{}});
}

Effect_ handle(State& state, const pa::navigateToGalleryPermission&) {
    state.set(State::galleryAccessKey, State::GalleryAccess(GalleryPermissionReducer::State(*state.userDefaults)));
    return Effect_::none();
}

Effect_ handle(State& state, const pa::galleryAccess& gallery) {
    if (const auto* presented = tw::get_if<Presented<GalleryPermissionReducer::Action>>(&gallery.action)) {
        if (!tw::holds_alternative<GalleryPermissionReducer::dismiss>(presented->action)) return Effect_::none();
        state.set(State::galleryAccessKey, State::GalleryAccess{});
        return Effect_::send(Action{pa::addProjectTapped{}});
    }
    // Swiped away: the new-project flow ends here, and a pending media change with it.
    if (state.galleryAccess().isPresented()) state.set(State::projectToMediaChangeKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::newBatchTapped&) {
    if (refusesImport(state)) return Effect_::none();
    if (state.batchImport()) return importBusyNotice();
    state.set(State::isChoosingBatchSourceKey, true);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::batchSourceClosed&) {
    state.set(State::isChoosingBatchSourceKey, false);
    return Effect_::none();
}

// However the sheet goes, by its own close or dismissed from outside, the work
// that waited for it runs and a video editor on top gets its player back.
Effect_ handle(State& state, const pa::batchExport& batch) {
    if (tw::holds_alternative<Dismiss>(batch.action)) {
        if (!state.batchExport().isPresented()) return Effect_::none();
    } else {
        const auto& presented = tw::get<Presented<BatchExportReducer::Action>>(batch.action);
        const auto* delegate = tw::get_if<BatchExportReducer::delegate>(&presented.action);
        if (!delegate || !tw::holds_alternative<BatchExportReducer::dismissed>(delegate->value)) return Effect_::none();
    }
    state.set(State::batchExportKey, State::BatchExport{});
    return projects_batch::presentBatchExport(state);
}

Effect_ handle(State& state, const pa::whatIsNew& whatIsNew) {
    const auto* presented = tw::get_if<Presented<WhatIsNewReducer::Action>>(&whatIsNew.action);
    if (presented && tw::holds_alternative<WhatIsNewReducer::dismiss>(presented->action))
        state.set(State::whatIsNewKey, State::WhatIsNew{});
    return Effect_::none();
}

} // namespace tw::projects_cases
