#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"

#include <algorithm>

namespace tw {

void showNotice(ProjectsReducerState& state, BatchNotice notice) {
    using State = ProjectsReducerState;
    if (!state.batchNotice()) {
        state.set(State::batchNoticeKey, std::move(notice));
        return;
    }
    const auto& waiting = state.waitingNotices();
    if (*state.batchNotice() == notice || std::ranges::find(waiting, notice) != waiting.end()) return;
    state.modify(State::waitingNoticesKey,
                 [&](std::vector<BatchNotice>& queue) { queue.push_back(std::move(notice)); });
}

void noticeRead(ProjectsReducerState& state) {
    using State = ProjectsReducerState;
    if (state.waitingNotices().empty()) {
        state.set(State::batchNoticeKey, std::nullopt);
        return;
    }
    state.set(State::batchNoticeKey, state.waitingNotices().front());
    state.modify(State::waitingNoticesKey, [](std::vector<BatchNotice>& waiting) { waiting.erase(waiting.begin()); });
}

} // namespace tw
