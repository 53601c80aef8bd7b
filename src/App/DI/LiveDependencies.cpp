#include "App/DI/LiveDependencies.h"

#include "Features/TabBar/Settings/SettingsClient.h"
#include "Platform/Desktop/URLOpener.h"

namespace tw {

void installLiveDependencies(DependencyValues& values, const DesktopSettingsServices& services) {
    values.set<SettingsClientKey>(makeDesktopSettingsClient(services));
    values.set<URLOpenerKey>(services.urlOpener);
}

} // namespace tw
