#include "App/TintwellProgram.h"

#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/AnalyticsIdentity.h"
#include "App/CommandLineRequests.h"
#include "App/DI/LiveDependencies.h"
#include "App/OpenedFilesHandOver.h"
#include "App/OpenedFilesQueue.h"
#include "App/ProgramInstance.h"
#include "App/QtMainExecutor.h"
#include "App/QuitOnSignal.h"
#include "App/RootView/DarkAppearance.h"
#include "App/RootView/RootView.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Persistence/FileSystem/FileManagerService.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Desktop/NetworkMonitor.h"
#include "Platform/Desktop/ScheduledNotificationCenter.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "Platform/Services/CrashReporter.h"
#include "Platform/Services/Logger.h"
#include "Rendering/LutLoader.h"
#include "UI/AccessibleControl.h"
#include "UI/Core/User.h"
#include "UI/KeyboardFocusFrame.h"
#include "UI/KitColors.h"

#include <QApplication>
#include <QMessageBox>

namespace tw {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tintwell"));
    setAccessibleName(QStringLiteral("Tintwell"));
    resize(1280, 800);
}

TintwellProgram::ProcessServices::ProcessServices(QApplication& app, projects_store::ConnectionSettings store) {
    // Before anything opens the projects store.
    projects_store::setConnectionSettings(std::move(store));
    // Before the first frame: an export's freed frames go back to the system, not to a thread's arena.
    (void)ProcessHeap::returnFreedBlocksPromptly();
    CrashReporter::configureShared(AppPaths::shared());
    MainExecutor::setShared(std::make_shared<QtMainExecutor>(&app));
    // The documents folder the service makes sure of exists before the first screen.
    (void)FileManagerService::shared();
}

namespace {

// The root's reducer, whose drain of pending imports waits for opened files still being queued.
AppReducer rootReducer(const std::shared_ptr<OpenedFilesInFlight>& inFlight) {
    AppReducer reducer;
    reducer.handOverUnderWay = [inFlight] { return inFlight->any(); };
    return reducer;
}

} // namespace

void configureApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    applyDarkAppearance(app);
    // In the accent the screens tint their own controls with.
    new KeyboardFocusFrame(app, assetColor(AssetColor::main));
    quitOnTerminationSignals();
}

TintwellProgram::TintwellProgram(QApplication& app, std::unique_ptr<ProgramInstance> instance,
                                 std::vector<std::string> arguments, DesktopSettingsServices desktop, FileWrites files,
                                 projects_store::ConnectionSettings store)
    : instance_(std::move(instance)),
      services_(app, std::move(store)), openedFilesInFlight_(std::make_shared<OpenedFilesInFlight>()),
      root_(AppReducer::State{}, rootReducer(openedFilesInFlight_),
            StoreOptions{.dependencies = [desktop = std::move(desktop), files = std::move(files)](DependencyValues& values) {
                installLiveDependencies(values, desktop, files);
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
        // A quit from outside the window (a signal, the session ending) closes
        // the window first, and its closing posts a quit of its own. Delivered
        // by the flush below, that second quit leaves the thread's loops told
        // to end for good, so the closing message about unsaved edits would
        // return before it showed; the quit under way needs no second one.
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
        root_.send(AppReducer::Action{AppReducer::willTerminate{}});
        QCoreApplication::sendPostedEvents();
    });
    rootView_ = new RootView(root_, window_.get());
    window_->setCentralWidget(rootView_);
    importURL_ = OpenedFilesHandOver::importURL(Bundle::main().infoString("CFBundleIdentifier"));
    if (importURL_)
        openedFiles_ = std::make_unique<OpenedFilesQueue>(
            [this, url = *importURL_] { root_.send(AppReducer::Action{AppReducer::openURL{url}}); },
            [this](const OpenedFilesHandOver::Failure& failure) { reportImportFailure(failure); },
            openedFilesInFlight_);
    open(arguments);
    // A second launch's files arrive here, and the window comes to the front to show them.
    if (instance_)
        instance_->onHandOver([this](const std::vector<std::string>& handed) {
            open(handed);
            if (window_->isMinimized()) window_->showNormal();
            window_->raise();
            window_->activateWindow();
        });
}

void TintwellProgram::open(const std::vector<std::string>& arguments) {
    const auto requests = CommandLineRequests::from(arguments);
    for (const auto& url : requests.urls) rootView_->openURL(url);
    for (const auto& refused : requests.refused) {
        Logger::shared().error("Could not import " + refused.path.string() + ": " + describe(refused.reason));
        reportImportFailure({refused.displayName(), ImportFailureKind::unreadable});
    }
    // The import link makes the root look at what is pending, and show these failures with it.
    if (!requests.refused.empty() && importURL_) root_.send(AppReducer::Action{AppReducer::openURL{*importURL_}});
    if (openedFiles_) openedFiles_->add(requests.files);
}

void TintwellProgram::reportImportFailure(const OpenedFilesHandOver::Failure& failure) {
    root_.send(AppReducer::Action{AppReducer::tabBar{TabBarReducer::Action{TabBarReducer::projects{
        ProjectsReducer::Action{ProjectsActions::mediaImportFailed{failure.fileName, failure.kind}}}}}});
}

TintwellProgram::UnsavedEditsAtQuit::~UnsavedEditsAtQuit() {
    const auto failure = BatchEditsWriter::shared().heldFailure();
    if (!failure || !QApplication::instance()) return;
    const BatchNotice notice = unsavedEditsOnQuitNotice(*failure);
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(notice.title), QString::fromStdString(notice.title),
                    QMessageBox::Ok);
    box.setAccessibleName(QString::fromStdString(notice.title));
    box.setInformativeText(QString::fromStdString(notice.message));
    box.exec();
}

// The window and its screens go first, while the root store they observe is still there.
TintwellProgram::~TintwellProgram() {
    // No hand-over reaches a program that is going.
    if (instance_) instance_->onHandOver(nullptr);
    window_.reset();
    // The screens are gone, so nothing queues more; what they queued is written
    // before the program ends rather than left to the order of static teardown.
    LutLoader::finishCacheWrites();
}

} // namespace tw
