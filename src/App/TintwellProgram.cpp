#include "App/TintwellProgram.h"

#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/AnalyticsIdentity.h"
#include "App/CommandLineRequests.h"
#include "App/DI/LiveDependencies.h"
#include "App/OpenedFilesHandOver.h"
#include "App/QtMainExecutor.h"
#include "App/QuitOnSignal.h"
#include "App/RootView/DarkAppearance.h"
#include "App/RootView/RootView.h"
#include "Persistence/FileSystem/FileManagerService.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Desktop/NetworkMonitor.h"
#include "Platform/Desktop/ScheduledNotificationCenter.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "Platform/Services/CrashReporter.h"
#include "Rendering/LutLoader.h"
#include "UI/AccessibleControl.h"
#include "UI/Core/User.h"

#include <QApplication>

namespace tw {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tintwell"));
    setAccessibleName(QStringLiteral("Tintwell"));
    resize(1280, 800);
}

namespace {

using RootStore = TintwellProgram::RootStore;

// Links go to the root view as the desktop handed them over. Files join the
// pending-import store and the import link follows, so the root's drain of
// pending imports takes them; copying a long clip takes a while, so that runs
// on `handOver`, which stops before its next file and joins when the run ends.
// What a hand-over cut short in an earlier run left goes first; a file that
// cannot be queued is reported to the projects, which show it with the import's failures.
void forwardOpenedURLs(const std::vector<std::string>& arguments, const RootView& view, const RootStore& root,
                       std::jthread& handOver) {
    const auto requests = CommandLineRequests::from(arguments);
    for (const auto& url : requests.urls) view.openURL(url);
    const auto importURL = OpenedFilesHandOver::importURL(Bundle::main().infoString("CFBundleIdentifier"));
    if (!importURL) return;
    handOver = std::jthread([files = requests.files, url = *importURL, &root](std::stop_token stop) {
        const auto opened = OpenedFilesHandOver::live();
        int failures = 0;
        const auto failed = [&root, &failures](const OpenedFilesHandOver::Failure& failure) {
            ++failures;
            root.send(AppReducer::Action{AppReducer::tabBar{TabBarReducer::Action{TabBarReducer::projects{
                ProjectsReducer::Action{ProjectsActions::mediaImportFailed{failure.fileName, failure.isUnsupported}}}}}});
        };
        int queued = opened.resume(stop, failed);
        queued += opened.enqueue(files, Date::now(), stop, failed);
        if (queued + failures > 0 && !stop.stop_requested()) root.send(AppReducer::Action{AppReducer::openURL{url}});
    });
}

} // namespace

TintwellProgram::ProcessServices::ProcessServices(QApplication& app) {
    // Before the first frame: an export's freed frames go back to the system, not to a thread's arena.
    (void)ProcessHeap::returnFreedBlocksPromptly();
    CrashReporter::configureShared(AppPaths::shared());
    MainExecutor::setShared(std::make_shared<QtMainExecutor>(&app));
    // The documents folder the service makes sure of exists before the first screen.
    (void)FileManagerService::shared();
}

void configureApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    applyDarkAppearance(app);
    quitOnTerminationSignals();
}

TintwellProgram::TintwellProgram(QApplication& app, std::vector<std::string> arguments, DesktopSettingsServices desktop)
    : services_(app),
      root_(AppReducer::State{}, AppReducer{},
            StoreOptions{.dependencies = [desktop = std::move(desktop)](DependencyValues& values) {
                installLiveDependencies(values, desktop);
            }}) {
    delegate_.didFinishLaunching(
        [this] { root_.send(AppReducer::Action{AppReducer::remoteConfig{RemoteConfigReducer::fetchConfig{}}}); });

    configureAnalyticsIdentity(dependency<AnalyticsAggregator>(), User::shared().userID(),
                               preferredLocalizations(Bundle::main().resourceRoot() / "strings", currentLocaleName()));
    // Qt delivers network and activation changes only to objects made on the GUI thread.
    (void)NetworkMonitor::shared();
    observeApplicationActivation();
    notifications_ = std::make_unique<NotificationDeliveryTimer>(ScheduledNotificationCenter::shared());

    installAccessibleControls();
    window_ = std::make_unique<MainWindow>();
    // Quitting, by closing the window or by a signal, ends the run as leaving
    // its screens would: the open editor hands back its project to be stored and
    // a running export is cancelled. The loop has stopped by now, so what that
    // sends is handled here, while every screen and store is still there; the
    // effects it starts are joined when the root store goes.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, window_.get(), [this] {
        root_.send(AppReducer::Action{AppReducer::willTerminate{}});
        QCoreApplication::sendPostedEvents();
    });
    rootView_ = new RootView(root_, window_.get());
    window_->setCentralWidget(rootView_);
    forwardOpenedURLs(arguments, *rootView_, root_, openedFilesHandOver_);
}

// The window and its screens go first, while the root store they observe is still there.
TintwellProgram::~TintwellProgram() {
    window_.reset();
    // The screens are gone, so nothing queues more; what they queued is written
    // before the program ends rather than left to the order of static teardown.
    LutLoader::finishCacheWrites();
}

} // namespace tw
