#pragma once

#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/FileWrites.h"

namespace tw {

// Installs the program's live values into the root store's dependencies: the
// settings feature's desktop client (the store page, sharing, the language
// notice) and the `urlOpener` (pages, mail drafts), both over `services`, and
// the `audioOutput` the editor's players play their sound through, and the
// export flows' desktop services: the clipboard for the tag caption and the
// session's idle inhibition while a single or a batch export runs. The root
// store's children, the settings screens and the editors among them, resolve
// them from there.
// The `fileWrites` the import's copies and the exports' movies go through are `files`.
void installLiveDependencies(DependencyValues& values, const DesktopSettingsServices& services,
                             const FileWrites& files);

} // namespace tw
