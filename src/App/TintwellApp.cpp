#include "App/TintwellApp.h"

#include "App/AppDelegate.h"
#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/AnalyticsIdentity.h"
#include "App/QtMainExecutor.h"
#include "Features/RemoteConfig/RemoteConfigReducer.h"
#include "Platform/Architecture/Store.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Desktop/NetworkMonitor.h"
#include "Platform/Desktop/NotificationDeliveryTimer.h"
#include "Platform/Desktop/ScheduledNotificationCenter.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/CrashReporter.h"
#include "UI/Core/User.h"

#include <QApplication>

namespace tw {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tintwell"));
    resize(1280, 800);
}

int runTintwellApp(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    // Crash reports and the stores' main queue are process-wide; both are set up
    // before anything can report or send.
    CrashReporter::configureShared(AppPaths::shared());
    MainExecutor::setShared(std::make_shared<QtMainExecutor>(&app));

    // Remote configuration runs as its own store until the root flow that hosts it arrives.
    Store<RemoteConfigReducer::State, RemoteConfigReducer::Action> remoteConfig({}, RemoteConfigReducer{});
    AppDelegate delegate;
    delegate.didFinishLaunching([&] { remoteConfig.send(RemoteConfigReducer::fetchConfig{}); });

    configureAnalyticsIdentity(dependency<AnalyticsAggregator>(), User::shared().userID(),
                               preferredLocalizations(Bundle::main().resourceRoot() / "strings", currentLocaleName()));
    // Qt delivers network and activation changes only to objects made on the GUI thread.
    (void)NetworkMonitor::shared();
    observeApplicationActivation();
    const NotificationDeliveryTimer notifications(ScheduledNotificationCenter::shared());

    MainWindow window;
    window.show();
    return QApplication::exec();
}

} // namespace tw
