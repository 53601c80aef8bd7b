#include "ClipFactory.h"
#include "ExportFixture.h"
#include "Platform/Media/Asset.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = export_action;
using Action = ExportAction;
using State = ExportState;

// The real standard render and the real (sandboxed) photo library, driven by the flow.
TEST(ExportEndToEnd, StandardExportOfAGeneratedClipLandsInTheLibrary) {
    test::TestHome home;
    test::ExportFixture f;
    const auto clip = f.folder / "clip.mov";
    ASSERT_TRUE(test::writeClip(clip, {}));
    f.client = ExportClient::live();
    f.client.documentsDirectory = [docs = f.documents()] { return docs; };

    auto options = f.options();
    // The render's progress reports are as many as it likes; this test follows the outcome.
    options.exhaustive = false;
    options.timeout = std::chrono::seconds(120);
    TestStore<State, Action> store(f.videoState(), ExportReducer::body(), options);
    store.send(Action{act::startSaveSession{}});
    store.receive<act::saveVideo>();
    store.receive<act::setExporterVideoURL>();
    store.receive<act::exportComplete>();
    store.receive<act::showRateUs>();
    store.finish();

    const State& done = store.state();
    EXPECT_TRUE(done.isExported());
    EXPECT_FALSE(done.showLoading());
    EXPECT_FALSE(done.alert());
    EXPECT_EQ(done.exportProgress(), 1.0f);
    ASSERT_EQ(done.exporterVideoURL(), f.movie());
    EXPECT_TRUE(std::filesystem::exists(f.movie())) << "kept for sharing";
    auto exported = Asset::open(f.movie());
    ASSERT_TRUE(exported);
    EXPECT_FALSE(exported->tracks(MediaType::video).empty());

    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(home.paths().videos())) saved.push_back(entry.path());
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(f.calls->taken(), (std::vector<std::string>{"idle off", "idle on"}));
}

} // namespace
} // namespace tw
