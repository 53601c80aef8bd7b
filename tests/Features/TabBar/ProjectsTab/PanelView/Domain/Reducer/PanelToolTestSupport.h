#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/Asset.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

using PanelEffect = Effect<PanelReducer::Action>;

// One line per leaf of the effect tree, in order:
//   "send save", "run", "run @masks!" (cancellable, cancel in flight), "cancel stabilization".
std::vector<std::string> describe(const PanelEffect& effect);

// Runs every leaf on this thread, in order, with a stop token that is never
// requested, and returns what they send (sends included).
std::vector<PanelReducer::Action> runEffect(const PanelEffect& effect);
std::vector<std::string> caseNames(const std::vector<PanelReducer::Action>& actions);

// The panel reducer applied once.
PanelEffect reduce(PanelReducer::State& state, PanelReducer::Action action);

// A clip of `frames` grey frames, 64 x 48 as stored, at 30 fps, written with
// the media layer; `transform` is its track's preferred transform.
std::shared_ptr<const Asset> writeTinyClip(const std::filesystem::path& file, int frames = 12,
                                           AffineTransform transform = {});

// Half a second per frame from `first` seconds to `last`.
SharedStabilizationAnalysis analysisCovering(double first, double last);

} // namespace tw::test
