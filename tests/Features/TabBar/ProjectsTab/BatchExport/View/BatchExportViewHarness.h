#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/Fixtures.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportView.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Architecture/ManualExecutor.h"

#include <memory>
#include <optional>
#include <vector>

namespace tw::test {

// A sheet over a batch export store whose reducer keeps every action it was
// sent, on a main executor the test steps by hand. With `runsReducer` the
// feature's own reducer answers over the fake machine; without it the state
// stays as opened, so a test can show any phase and watch only what is sent.
struct BatchExportViewHarness {
    using Action = BatchExportAction;
    using State = BatchExportState;

    FakeMachine machine;
    KitClock clock;
    bool runsReducer = true;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    std::shared_ptr<std::vector<BatchExportViewServices::Alert>> alerts =
        std::make_shared<std::vector<BatchExportViewServices::Alert>>();
    BatchExportViewServices::AlertChoice alertChoice = BatchExportViewServices::AlertChoice::cancel;
    std::shared_ptr<int> settingsOpened = std::make_shared<int>(0);
    std::optional<Store<State, Action>> store;
    std::unique_ptr<BatchExportView> view;

    BatchExportViewHarness() { kitApplication(); }

    static std::vector<ProjectData> clips(int n) {
        std::vector<ProjectData> projects;
        for (int i = 0; i < n; ++i) projects.push_back(videoProject());
        return projects;
    }
    static std::vector<ProjectData> photos(int n) {
        std::vector<ProjectData> projects;
        for (int i = 0; i < n; ++i) projects.push_back(photoProject());
        return projects;
    }

    // The state after the sheet measured the space and probed every clip.
    State probed(const std::vector<ProjectData>& projects, std::optional<std::int64_t> free = 50'000'000'000) const {
        State state = machine.makeState(projects);
        state.set(State::freeDiskSpaceKey, free);
        state.modify(State::clipsKey, [](State::Clips& items) {
            for (auto& clip : items) {
                clip.isProbed = true;
                if (clip.isVideo()) clip.source = hdSource();
            }
        });
        return state;
    }

    void open(State state, QSize size = {420, 1400}) {
        Reducer<State, Action> recording([sent = sent, runs = runsReducer](State& s, const Action& a) {
            sent->push_back(a);
            return runs ? BatchExportReducer{}.reduce(s, a) : Effect<Action>::none();
        });
        store.emplace(std::move(state), std::move(recording),
                      StoreOptions{.executor = main, .dependencies = machine.options().dependencies});
        BatchExportViewServices services{
            .presentAlert =
                [alerts = alerts, choice = &alertChoice](const BatchExportViewServices::Alert& alert) {
                    alerts->push_back(alert);
                    return *choice;
                },
            .openSettings = [opened = settingsOpened] { ++*opened; }};
        view = std::make_unique<BatchExportView>(*store, nullptr, std::move(services), clock.scheduler);
        view->resize(size);
        view->show();
        settle();
        // The card has slid into place.
        clock.advance(std::chrono::milliseconds(BatchExportView::entranceMilliseconds));
        settle();
        sent->clear();
    }

    // Handles what was sent, lets effects finish, and redraws.
    void settle() {
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        KitClock::flush();
        main->runUntilIdle();
        KitClock::flush();
    }

    template <class Case>
    std::vector<Case> sentOf() const {
        std::vector<Case> found;
        for (const Action& a : *sent)
            if (auto* c = tw::get_if<Case>(&a)) found.push_back(*c);
        return found;
    }

    const State& state() const { return store->state(); }
};

} // namespace tw::test
