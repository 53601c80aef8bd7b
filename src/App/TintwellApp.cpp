#include "App/TintwellApp.h"

#include "App/AppDelegate.h"
#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/AnalyticsIdentity.h"
#include "App/QtMainExecutor.h"
#include "App/QuitOnSignal.h"
#include "App/Root/AppReducer.h"
#include "App/RootView/DarkAppearance.h"
#include "App/RootView/RootView.h"
#include "Persistence/FileSystem/FileManagerService.h"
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

#include <string>

namespace tw {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tintwell"));
    resize(1280, 800);
}

namespace {

using RootStore = Store<AppReducer::State, AppReducer::Action>;

// Arguments that are URLs (a scheme before "://") are what the desktop hands
// over when it opens one of the program's links.
void forwardOpenedURLs(int argc, char** argv, const RootView& root) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto scheme = argument.find("://");
        if (scheme != std::string::npos && scheme > 0) root.openURL(argument);
    }
}

} // namespace

int runTintwellApp(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    applyDarkAppearance(app);
    quitOnTerminationSignals();
    // Crash reports and the stores' main queue are process-wide; both are set up
    // before anything can report or send.
    CrashReporter::configureShared(AppPaths::shared());
    MainExecutor::setShared(std::make_shared<QtMainExecutor>(&app));
    // The documents folder the service makes sure of exists before the first screen.
    (void)FileManagerService::shared();

    // The one root store of the run: the delegate, the root view and the flows
    // all reach it. Made after the application and gone before it, so no effect
    // outlives the event loop its actions go to.
    RootStore root(AppReducer::State{}, AppReducer{});
    AppDelegate delegate;
    delegate.didFinishLaunching(
        [&root] { root.send(AppReducer::Action{AppReducer::remoteConfig{RemoteConfigReducer::fetchConfig{}}}); });

    configureAnalyticsIdentity(dependency<AnalyticsAggregator>(), User::shared().userID(),
                               preferredLocalizations(Bundle::main().resourceRoot() / "strings", currentLocaleName()));
    // Qt delivers network and activation changes only to objects made on the GUI thread.
    (void)NetworkMonitor::shared();
    observeApplicationActivation();
    const NotificationDeliveryTimer notifications(ScheduledNotificationCenter::shared());

    // Quitting, by closing the window or by a signal, ends the run as leaving
    // its screens would: the open editor hands back its project to be stored and
    // a running export is cancelled. The loop has stopped by now, so what that
    // sends is handled here, while every screen and store is still there; the
    // effects it starts are joined when the root store goes.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&root] {
        root.send(AppReducer::Action{AppReducer::willTerminate{}});
        QCoreApplication::sendPostedEvents();
    });

    MainWindow window;
    auto* rootView = new RootView(root, &window);
    window.setCentralWidget(rootView);
    forwardOpenedURLs(argc, argv, *rootView);
    window.show();
    return QApplication::exec();
}

} // namespace tw
