#pragma once

#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"
#include "Platform/Dependencies/DependencyValues.h"

namespace tw {

// Installs the program's live values into the root store's dependencies: the
// settings feature's desktop client (the store page, sharing, the language
// notice) and the `urlOpener` (pages, mail drafts), both over `services`, and
// the `audioOutput` the editor's players play their sound through, and the
// export flows' desktop services: the clipboard for the tag caption and the
// session's idle inhibition while a single or a batch export runs. The root
// store's children, the settings screens and the editors among them, resolve
// them from there.
void installLiveDependencies(DependencyValues& values, const DesktopSettingsServices& services);

} // namespace tw
