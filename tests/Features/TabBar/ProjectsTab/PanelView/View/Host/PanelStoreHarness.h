#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/FilterPreviewService.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Persistence/Presets/PresetsRepositoryKey.h"
#include "PanelViewTesting.h"
#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Architecture/Store.h"
#include "../../Domain/State/PanelTestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// A real panel store over the panel reducer, stepped by hand, with a log of
// every action it handled. The look library holds two cinematic looks (one
// with a folder-like name) and one imported look; no presets.
struct PanelStoreHarness {
    using State = PanelReducer::State;
    using Action = PanelReducer::Action;
    using PanelStore = Store<State, Action>;

    TemporaryDirectory folder{"tintwell-panel-host"};
    PanelTestLoader loader;
    FilterData warm = namedLook("Film/Warm");
    FilterData cool = namedLook("Cool");
    FilterData mine = namedLook("Mine");
    ScopedLookCatalogue catalogue{{{DirectoryName::cinematic, {warm, cool}}, {DirectoryName::imported, {mine}}}};
    KitClock clock;
    HapticsRecorder haptics;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<Action>> handled = std::make_shared<std::vector<Action>>();
    std::optional<PanelStore> store;

    enum class Media { photo, video };

    explicit PanelStoreHarness(Media media = Media::photo) {
        kitApplication();
        Reducer<State, Action> logged([log = handled](State& s, const Action& a) {
            log->push_back(a);
            return PanelReducer{}.reduce(s, a);
        });
        State state = media == Media::photo ? photoState(loader.loader(), imageProject(), 40, 30)
                                            : videoState(loader.loader());
        // Presets of its own: a preset another test of this program saved
        // would otherwise add a category to this one's panel.
        store.emplace(std::move(state), std::move(logged),
                      StoreOptions{.executor = main, .dependencies = [](DependencyValues& d) {
                                       d.set<PresetsRepositoryKey>(PresetsRepositoryKey::testValue());
                                   }});
    }

    // Preview renders run at once on the GUI thread.
    std::shared_ptr<FilterPreviewService> previews() {
        return FilterPreviewService::make({.directory = folder / "FilterPreviews",
                                           .loader = &loader.loader(),
                                           .runner = [](std::function<void()> body) { body(); }});
    }

    const State& state() const { return store->state(); }
    void send(Action action) { store->send(std::move(action)); }
    template <class Key>
    void bind(Key key, typename Key::Value value) {
        send(Action{BindingAction<State>::set(key, std::move(value))});
    }

    void settle() {
        for (int i = 0; i < 4; ++i) {
            main->runUntil([this] { return !store->hasEffectsInFlight(); });
            KitClock::flush();
        }
    }
    // Settles, then forgets what was handled so far.
    void reset() {
        settle();
        handled->clear();
        haptics.impacts->clear();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Action& a : *handled) out.emplace_back(caseNameOf(a));
        return out;
    }
    template <class Case>
    std::vector<Case> sent() const {
        std::vector<Case> out;
        for (const Action& a : *handled)
            if (auto* c = tw::get_if<Case>(&a)) out.push_back(*c);
        return out;
    }
    template <class Key>
    std::vector<typename Key::Value> bound(Key key) const {
        std::vector<typename Key::Value> out;
        for (const Action& a : *handled)
            if (auto* b = tw::get_if<BindingAction<State>>(&a))
                if (auto* v = b->value(key)) out.push_back(*v);
        return out;
    }
};

} // namespace tw::test
