#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"

#include <filesystem>

namespace tw {

// What the projects screen says, once a launch, about a file of the program's
// that could not be read and was kept for the person rather than overwritten.

// The settings file did not parse and was moved to `keptAs`; the program
// started over with its first-run settings.
BatchNotice unreadableSettingsNotice(const std::filesystem::path& keptAs);
// The batches file could not be read; a copy of it is kept in `folder` before
// the list is written again, and the batches' members show on their own.
BatchNotice unreadableBatchesNotice(const std::filesystem::path& folder);
// The presets store at `file` did not open; it is left as it is, and presets
// cannot be saved for this run.
BatchNotice unreadablePresetsNotice(const std::filesystem::path& file);
// A photo project's own file did not decode when its card was clicked, so no
// editor opens; said each time, as each click is a new try.
BatchNotice unreadablePhotoNotice();

} // namespace tw
