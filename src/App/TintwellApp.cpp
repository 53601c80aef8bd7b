#include "App/TintwellApp.h"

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
    MainWindow window;
    window.show();
    return QApplication::exec();
}

} // namespace tw
