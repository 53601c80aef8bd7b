#include "App/TintwellApp.h"

#include "App/QtMainExecutor.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Services/CrashReporter.h"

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
    MainWindow window;
    window.show();
    return QApplication::exec();
}

} // namespace tw
