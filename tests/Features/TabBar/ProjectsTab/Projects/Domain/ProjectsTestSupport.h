#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayerEnvironment.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/TestClock.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Support/TemporaryDirectory.h"
#include "../../PanelView/Domain/State/PanelTestSupport.h"

#include <memory>

namespace tw::test {

using Projects = ProjectsReducer;
using PState = ProjectsReducer::State;
using PAction = ProjectsReducer::Action;
namespace pa = ProjectsActions;

// Every field the feature keeps, compared the way the screen would notice:
// values by equality, the stack by its ids, presented children by identity,
// records without equality by presence.
bool sameProjectsState(const PState& a, const PState& b);

ProjectData photoProject(const std::string& name = "photo.jpg");
ProjectData clipProject(const std::string& name = "clip.mov");
BatchGroup batchOf(std::vector<UUID> members, std::string name = "Batch");

// Players and display links that do nothing, for a video editor that is only
// an element of the stack, never run: a player keeps the item it is given.
VideoPlayerEnvironment idleEnvironment();

// A feature store over its own defaults, a test clock, fixed dates and
// counting ids, with no repository writes reaching the user's files.
struct ProjectsFixture {
    TemporaryDirectory home{"tintwell-projects"};
    UserDefaults defaults{home / "defaults.json"};
    PanelTestLoader loader;
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();

    PState state() { return PState(defaults, loader.loader()); }
    TestStoreOptions<PState> options(bool exhaustive = true);
    TestStore<PState, PAction> store(PState initial) {
        return TestStore<PState, PAction>(std::move(initial), Projects{}, options());
    }
    TestStore<PState, PAction> store() { return store(state()); }
};

} // namespace tw::test
