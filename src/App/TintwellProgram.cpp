#include "App/TintwellProgram.h"

#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/AnalyticsIdentity.h"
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
#include "Platform/Services/CrashReporter.h"
#include "UI/Core/User.h"

#include <QApplication>

namespace tw {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tintwell"));
    setAccessibleName(QStringLiteral("Tintwell"));
    resize(1280, 800);
}

namespace {

// Arguments that are URLs (a scheme before "://") are what the desktop hands
// over when it opens one of the program's links.
void forwardOpenedURLs(const std::vector<std::string>& arguments, const RootView& root) {
    for (const auto& argument : arguments) {
        const auto scheme = argument.find("://");
        if (scheme != std::string::npos && scheme > 0) root.openURL(argument);
    }
}

} // namespace

TintwellProgram::ProcessServices::ProcessServices(QApplication& app) {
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

TintwellProgram::TintwellProgram(QApplication& app, std::vector<std::string> arguments)
    : services_(app), root_(AppReducer::State{}, AppReducer{}) {
    delegate_.didFinishLaunching(
        [this] { root_.send(AppReducer::Action{AppReducer::remoteConfig{RemoteConfigReducer::fetchConfig{}}}); });

    configureAnalyticsIdentity(dependency<AnalyticsAggregator>(), User::shared().userID(),
                               preferredLocalizations(Bundle::main().resourceRoot() / "strings", currentLocaleName()));
    // Qt delivers network and activation changes only to objects made on the GUI thread.
    (void)NetworkMonitor::shared();
    observeApplicationActivation();
    notifications_ = std::make_unique<NotificationDeliveryTimer>(ScheduledNotificationCenter::shared());

    window_ = std::make_unique<MainWindow>();
    rootView_ = new RootView(root_, window_.get());
    window_->setCentralWidget(rootView_);
    forwardOpenedURLs(arguments, *rootView_);
}

// The window and its screens go first, while the root store they observe is still there.
TintwellProgram::~TintwellProgram() { window_.reset(); }

} // namespace tw
