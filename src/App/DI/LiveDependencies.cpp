#include "App/DI/LiveDependencies.h"

#include "Features/TabBar/Settings/SettingsClient.h"

namespace tw {

void installLiveDependencies(DependencyValues& values, const DesktopSettingsServices& services) {
    values.set<SettingsClientKey>(makeDesktopSettingsClient(services));
}

void installLiveDependencies(DependencyValues& values) {
    installLiveDependencies(values, DesktopSettingsServices::live());
}

} // namespace tw
