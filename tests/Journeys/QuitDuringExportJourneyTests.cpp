// Quitting while a movie is being exported: the program ends and leaves no half-written movie.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

TEST(QuitDuringExportJourney, QuittingMidExportLeavesOnlyTheSourceClip) {
    test::TestHome home;
    test::ClipSpec recipe;
    recipe.width = 1280;
    recipe.height = 720;
    // Long enough that the export is still running 1.5 s in on a quiet, fast
    // machine: 300 frames of ProRes were done by then.
    recipe.frameCount = 1200;
    const fs::path clip = writeClipInVideos(home, recipe, "Long.mp4");
    ASSERT_FALSE(clip.empty());
    const fs::path videos = clip.parent_path();

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        driver.startVideoExport(QStringLiteral("ProRes"));
        // Under way: the screen shows the render, not its end.
        driver.settle(1500ms);
        ASSERT_FALSE(showsText(QStringLiteral("Saved to your library"))) << "the export ended before the quit";
        driver.quit();
    });

    // Whatever the cancelled render left behind would land by now.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(filesIn(videos), std::vector<fs::path>{clip}) << "no movie is saved after the quit";
    EXPECT_TRUE(filesIn(home.paths().caches() / "Temporary").empty()) << "no partial file is left";
}

} // namespace
} // namespace tw::journey
