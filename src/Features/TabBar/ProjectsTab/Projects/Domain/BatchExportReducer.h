#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Foundation/UUID.h"

#include <optional>
#include <set>
#include <variant>

namespace tw {

// Stand-in for the batch export feature until it exists: it holds what the
// projects feature hands it (the batch and the members to export) and reports
// back only that its screen closed. It starts no work of its own.
struct BatchExportReducer {
    struct State {
        State(BatchGroup group, std::optional<std::set<UUID>> only) {
            groupStorage_.value = std::move(group);
            onlyStorage_.value = std::move(only);
        }
        TW_TRACKED(BatchGroup, group);
        TW_TRACKED(std::optional<std::set<UUID>>, only);

        friend bool operator==(const State& a, const State& b) { return a.stateIdentity() == b.stateIdentity(); }
        TW_OBSERVABLE_STATE();
    };

    struct dismissed {};
    using Delegate = std::variant<dismissed>;
    struct delegate { Delegate value; };
    using Action = std::variant<delegate>;

    Effect<Action> reduce(State&, const Action&) const { return Effect<Action>::none(); }
};

} // namespace tw
