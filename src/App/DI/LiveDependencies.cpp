#include "App/DI/LiveDependencies.h"

#include "App/DI/QtAudioSink.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportSystemClient.h"
#include "Features/TabBar/Settings/SettingsClient.h"
#include "Platform/Dependencies/FileWritesKey.h"
#include "Platform/Desktop/IdleInhibitor.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Media/AudioOutputKey.h"
#include "Platform/Services/Logger.h"

#include <QCoreApplication>
#include <QThread>

namespace tw {

namespace {

// The clipboard belongs to the GUI thread; a call from elsewhere is handed to it.
std::function<void(const std::string&)> onGuiThread(std::function<void(const std::string&)> copy) {
    return [copy = std::move(copy)](const std::string& text) {
        if (!copy) return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) return copy(text);
        QMetaObject::invokeMethod(app, [copy, text] { copy(text); }, Qt::QueuedConnection);
    };
}

} // namespace

void installLiveDependencies(DependencyValues& values, const DesktopSettingsServices& services,
                             const FileWrites& files) {
    values.set<SettingsClientKey>(makeDesktopSettingsClient(services));
    values.set<FileWritesKey>(files);
    values.set<URLOpenerKey>(services.urlOpener);
    values.set<AudioOutputKey>([] { return std::make_shared<QtAudioSink>(); });

    // One idle timer for the program: the single export and the batch export hold it alike.
    std::shared_ptr<IdleInhibitor> idle =
        IdleInhibitor::dbus([](const std::string& line) { Logger::shared().warning(line); });
    const auto keepAwake = [idle](bool disabled) { idle->setInhibited(disabled); };
    ExportSystemClient system = ExportSystemClient::unavailable();
    system.copyToPasteboard = onGuiThread(services.copyToClipboard);
    system.setIdleTimerDisabled = keepAwake;
    values.set<ExportSystemClientKey>(std::move(system));
    BatchExportClient batch = BatchExportClient::live();
    batch.setIdleTimerDisabled = keepAwake;
    values.set<BatchExportClientKey>(std::move(batch));
}

} // namespace tw
