#include "Journeys/SecondProcessHandOver.h"

#include "App/OpenedFilesHandOver.h"
#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Journeys/JourneyDriver.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Platform/Foundation/Bundle.h"
#include "Support/TestHome.h"

#include <fstream>
#include <string>

namespace tw::journey {

namespace fs = std::filesystem;

SecondProcessHandOver::SecondProcessHandOver(const test::TestHome& home, std::vector<fs::path> files)
    : asked_(home.root() / "hand-over-asked"), done_(home.root() / "hand-over-done") {
    // The launch runs in a child process; the two meet through these files.
    worker_ = std::jthread([this, files = std::move(files), paths = home.paths()](std::stop_token stop) {
        while (!stop.stop_requested() && !fs::exists(asked_)) std::this_thread::sleep_for(20ms);
        if (stop.stop_requested()) return;
        const PendingImportStore store(MediaImportClient::pendingImportsDirectory(Bundle::main(), paths));
        const int queued = OpenedFilesHandOver(store, paths).enqueue(files, Date::now());
        std::ofstream(done_) << (queued == static_cast<int>(files.size()) ? "queued" : "failed");
    });
}

bool SecondProcessHandOver::handOver(Driver& driver) {
    std::ofstream(asked_) << "asked";
    if (!driver.waitUntil([this] { return fs::exists(done_) && fs::file_size(done_) > 0; }, 20s)) return false;
    std::string result;
    std::ifstream(done_) >> result;
    return result == "queued";
}

} // namespace tw::journey
