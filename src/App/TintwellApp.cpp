#include "App/TintwellApp.h"

#include "App/TintwellProgram.h"

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

namespace tw {

int runTintwellApp(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication(app);
    TintwellProgram program(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                            DesktopSettingsServices::live());
    program.window().show();
    return QApplication::exec();
}

} // namespace tw
