#pragma once

#include "Features/TabBar/Settings/SettingsReducer.h"
#include "Platform/Architecture/Store.h"

namespace tw {

// The one store the settings page, the support screen and the FAQ share.
using SettingsStore = Store<SettingsReducer::State, SettingsReducer::Action>;

} // namespace tw
