#include "App/DI/LiveDependencies.h"

#include "App/DI/QtAudioSink.h"

#include "Features/TabBar/Settings/SettingsClient.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Media/AudioOutputKey.h"

namespace tw {

void installLiveDependencies(DependencyValues& values, const DesktopSettingsServices& services) {
    values.set<SettingsClientKey>(makeDesktopSettingsClient(services));
    values.set<URLOpenerKey>(services.urlOpener);
    values.set<AudioOutputKey>([] { return std::make_shared<QtAudioSink>(); });
}

} // namespace tw
