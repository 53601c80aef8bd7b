#include "App/TintwellApp.h"

#include "App/CommandLineRequests.h"
#include "App/ProgramInstance.h"
#include "App/TintwellProgram.h"
#include "Platform/Foundation/AppPaths.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

namespace tw {

namespace {

// Another Tintwell holds the stores: it gets what this launch was asked to
// open (files by their full path, since its folder is not this one's), and
// this launch ends without opening a store or a window. Paths that are no
// readable file go too: the running program names them in its alert, as it
// does for its own command line, so none is dropped without a word.
int handOverToRunningProgram(const std::vector<std::string>& arguments) {
    const CommandLineRequests requests = CommandLineRequests::from(arguments);
    std::vector<std::string> handed = requests.urls;
    for (const auto& file : requests.files) handed.push_back(file.string());
    for (const auto& refused : requests.refused) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(refused.path, error);
        handed.push_back((error ? refused.path : absolute).string());
    }
    if (ProgramInstance::handOver(AppPaths::shared(), handed)) return 0;
    std::fprintf(stderr, "Tintwell is already running, but it did not answer; nothing was handed over to it.\n");
    return 1;
}

} // namespace

int runTintwellApp(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication(app);
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    auto instance = ProgramInstance::claim(AppPaths::shared());
    if (!instance) return handOverToRunningProgram(arguments);
    TintwellProgram program(app, std::move(instance), std::move(arguments), DesktopSettingsServices::live(),
                            FileWrites::system());
    program.window().show();
    return QApplication::exec();
}

} // namespace tw
