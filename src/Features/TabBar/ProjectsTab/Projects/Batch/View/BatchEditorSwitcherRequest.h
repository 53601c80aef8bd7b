#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Platform/Foundation/UUID.h"

#include <variant>
#include <vector>

namespace tw {

// What the batch views ask of the editor's store; each editor maps every case
// onto one action of its own.
namespace batch_switcher_request {
struct switchClip { UUID value; };
struct exportSelected { std::vector<UUID> value; }; // strip order
struct clipAction { BatchClipAction action; std::vector<UUID> clipIDs; };
struct sync {};
struct addClips {};
} // namespace batch_switcher_request

using BatchEditorSwitcherRequest =
    std::variant<batch_switcher_request::switchClip, batch_switcher_request::exportSelected,
                 batch_switcher_request::clipAction, batch_switcher_request::sync, batch_switcher_request::addClips>;

} // namespace tw
