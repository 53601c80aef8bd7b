// Editing a batch one clip at a time: switching clips, the strip's menu,
// pasting a grade and the sync switch. The work that needs the whole batch
// is the projects feature's; the editor hands it the open clip's latest edits.
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/CopiedGradePreset.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/UUIDGenerator.h"

#include <filesystem>
#include <system_error>

namespace tw::video_cases {

namespace {

using Session = std::optional<BatchSession>;

ProjectData currentProject(const State& state) { return state.panelState().makeUpdatedProject(false); }

bool canOpen(const ProjectData& target) {
    if (!target.type.isVideo()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(target.type.url(), error);
}

// Writes the open clip's edits and undo history back into the session.
ProjectData parkOpenClip(State& state, const UUID& next) {
    const PanelReducerState& panel = state.panelState();
    ProjectData leaving = currentProject(state);
    ClipHistory history{panel.undoStack(), panel.redoStack()};
    state.modify(State::batchSessionKey, [&](Session& session) {
        session->histories[leaving.id] = std::move(history);
        session->projects.updateOrAppend(leaving);
        session->currentID = next;
    });
    return leaving;
}

} // namespace

VideoEffect handle(State& state, const va::batchClipTapped& tapped) {
    const Session& session = state.batchSession();
    if (!session || session->currentID == tapped.value) return VideoEffect::none();
    const ProjectData* found = session->projects.find(tapped.value);
    if (!found) return VideoEffect::none();
    const ProjectData target = *found;
    state.filteredPlayer()->pause();
    state.set(State::shouldPlayKey, false);
    if (!canOpen(target)) return sendNow(va::batchSwitchFailed{});
    ProjectData leaving = parkOpenClip(state, tapped.value);
    auto load = state.loadClip(target.type.url(), target);
    return VideoEffect::merge(sendNow(va::batchClipLeft{std::move(leaving)}), std::move(load));
}

VideoEffect handle(State& state, const va::batchSwitchFailed&) {
    if (state.batchSession()) {
        const UUID open = state.panelState().project().id;
        state.modify(State::batchSessionKey, [&](Session& session) { session->currentID = open; });
    }
    state.set(State::batchSwitchFailuresKey, state.batchSwitchFailures() + 1);
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::batchClipMenu& menu) {
    return sendNow(va::batchClipRequested{menu.action, menu.clipIDs, currentProject(state)});
}

VideoEffect handle(State&, const va::applyCopiedGrade& grade) {
    PresetData look = presetFromProject(grade.look, dependency<UUIDKey>()(), dependency<DateKey>().now());
    return sendPanel(PanelActions::applyLook{std::move(look), grade.look.appliedPresetId, grade.crop});
}

VideoEffect handle(State& state, const va::batchSyncTapped&) {
    const auto strip = state.batchStrip();
    if (!strip) return VideoEffect::none();
    const bool isOn = !strip->syncLook;
    // Turning sync off takes effect at once; turning it on is the projects feature's call.
    if (!isOn) state.modify(State::batchSessionKey, [](Session& session) { session->syncLook = false; });
    return sendNow(va::batchSyncChanged{isOn, currentProject(state)});
}

} // namespace tw::video_cases
