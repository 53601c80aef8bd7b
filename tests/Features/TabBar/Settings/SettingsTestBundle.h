#pragma once

#include "Features/TabBar/Settings/ProductLinks.h"

namespace tw::test {

// Made once per test program before the first localised read: a bundle whose
// string table holds the settings texts below, set as the main bundle.
void installSettingsTestBundle();

// The addresses the tests configure.
ProductLinks testProductLinks();

} // namespace tw::test
