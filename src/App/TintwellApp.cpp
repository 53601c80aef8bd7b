#include "App/TintwellApp.h"

#include "App/AppDelegate.h"
#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/AnalyticsIdentity.h"
#include "App/CommandLineRequests.h"
#include "App/DI/LiveDependencies.h"
#include "App/OpenedFilesHandOver.h"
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
#include <thread>
#include <vector>

namespace tw {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tintwell"));
    resize(1280, 800);
}

namespace {

using RootStore = Store<AppReducer::State, AppReducer::Action>;

// Links go to the root view as the desktop handed them over. Files join the
// pending-import store and the import link follows, so the root's drain of
// pending imports takes them; copying a long clip takes a while, so that runs
// on `handOver`, which stops before its next file and joins when the run ends.
void forwardOpenedURLs(int argc, char** argv, const RootView& view, const RootStore& root, std::jthread& handOver) {
    const auto requests = CommandLineRequests::from(std::vector<std::string>(argv + 1, argv + argc));
    for (const auto& url : requests.urls) view.openURL(url);
    const auto importURL = OpenedFilesHandOver::importURL(Bundle::main().infoString("CFBundleIdentifier"));
    if (requests.files.empty() || !importURL) return;
    handOver = std::jthread([files = requests.files, url = *importURL, &root](std::stop_token stop) {
        if (OpenedFilesHandOver::live().enqueue(files, Date::now(), stop) > 0 && !stop.stop_requested())
            root.send(AppReducer::Action{AppReducer::openURL{url}});
    });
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
    RootStore root(AppReducer::State{}, AppReducer{},
                   StoreOptions{.dependencies = [](DependencyValues& values) { installLiveDependencies(values); }});
    std::jthread openedFilesHandOver;
    AppDelegate delegate;
    delegate.didFinishLaunching(
        [&root] { root.send(AppReducer::Action{AppReducer::remoteConfig{RemoteConfigReducer::fetchConfig{}}}); });

    configureAnalyticsIdentity(dependency<AnalyticsAggregator>(), User::shared().userID(),
                               preferredLocalizations(Bundle::main().resourceRoot() / "strings", currentLocaleName()));
    // Qt delivers network and activation changes only to objects made on the GUI thread.
    (void)NetworkMonitor::shared();
    observeApplicationActivation();
    const NotificationDeliveryTimer notifications(ScheduledNotificationCenter::shared());

    MainWindow window;
    auto* rootView = new RootView(root, &window);
    window.setCentralWidget(rootView);
    forwardOpenedURLs(argc, argv, *rootView, root, openedFilesHandOver);
    window.show();
    return QApplication::exec();
}

} // namespace tw
