#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/FilterPreviewService.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/PreviewFileNames.h"

#include "../State/PanelTestSupport.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>

namespace tw {
namespace {

using Strings = std::vector<std::string>;

// Task bodies wait here until the test runs them, so cancellation and
// release are checked at exact points.
struct ManualRunner {
    std::shared_ptr<std::deque<std::function<void()>>> tasks = std::make_shared<std::deque<std::function<void()>>>();
    FilterPreviewService::TaskRunner runner() const {
        return [tasks = tasks](std::function<void()> body) { tasks->push_back(std::move(body)); };
    }
    void runAll() {
        while (!tasks->empty()) {
            auto next = std::move(tasks->front());
            tasks->pop_front();
            next();
        }
    }
};

class PreviewCache : public ::testing::Test {
protected:
    test::TemporaryDirectory folder{"tintwell-previews"};
    test::PanelTestLoader loader;
    ManualRunner runner;
    std::filesystem::path directory = folder / "FilterPreviews";

    std::shared_ptr<FilterPreviewService> make() {
        return FilterPreviewService::make({.directory = directory, .loader = &loader.loader(), .runner = runner.runner()});
    }
    void touch(const std::string& name) { std::ofstream(directory / name) << "x"; }
    static Strings names(const std::vector<FilterData>& looks) {
        Strings out;
        for (const auto& look : looks) out.push_back(look.name);
        return out;
    }
};

TEST(PreviewFileNames, SlashesBecomeUnderscoresAndEveryUnderscoreReadsBackAsASlash) {
    struct Case { std::string look, file, readBack; };
    for (const Case& c : std::vector<Case>{{"Warm", "Warm.jpg", "Warm"},
                                           {"Film/Warm", "Film_Warm.jpg", "Film/Warm"},
                                           {"My_Look", "My_Look.jpg", "My/Look"},
                                           {"a/b/c", "a_b_c.jpg", "a/b/c"}}) {
        EXPECT_EQ(previewFileName(c.look), c.file);
        EXPECT_EQ(lookNameFromPreviewStem(std::filesystem::path(c.file).stem().string()), c.readBack) << c.look;
    }
}

TEST_F(PreviewCache, CreationMakesTheFolderAndCountsOnlyLowerCaseJpegs) {
    std::filesystem::create_directories(directory);
    for (const char* name : {"Film_Warm.jpg", "Cool.jpg", "Loud.JPG", "Other.png", "Notes"}) touch(name);
    const auto service = make();
    EXPECT_TRUE(service->hasPreview("Film/Warm"));
    EXPECT_TRUE(service->hasPreview("Cool"));
    EXPECT_FALSE(service->hasPreview("Loud"));
    EXPECT_FALSE(service->hasPreview("Other"));
    EXPECT_FALSE(service->sourceImageIdentifier());

    const auto elsewhere = FilterPreviewService::make(
        {.directory = folder / "deep" / "er" / "FilterPreviews", .loader = &loader.loader(), .runner = runner.runner()});
    EXPECT_TRUE(std::filesystem::is_directory(folder / "deep" / "er" / "FilterPreviews"));
}

TEST_F(PreviewCache, WithoutAFolderGivenItKeepsToTheAppsOwnCaches) {
    const AppPaths previous = AppPaths::shared();
    AppPaths::setShared(AppPaths::underRoot(folder / "home", previous.resources()));
    const auto service = FilterPreviewService::make({.loader = &loader.loader(), .runner = runner.runner()});
    AppPaths::setShared(previous);
    EXPECT_EQ(service->previewDirectory(), folder / "home" / "Caches" / "FilterPreviews");
    EXPECT_TRUE(std::filesystem::is_directory(service->previewDirectory()));
}

TEST_F(PreviewCache, MissingLooksAreWrittenAsJpegsOfThePictureSizeAndAnnouncedOnceAvailable) {
    const auto service = make();
    Strings announced;
    Strings availableWhenAnnounced;
    auto subscription = service->previewReadySubject.subscribe([&](const std::optional<std::string>& name) {
        announced.push_back(name.value_or("<nil>"));
        if (name && service->hasPreview(*name)) availableWhenAnnounced.push_back(*name);
    });
    const std::vector looks{test::namedLook("Film/Warm"), test::namedLook("Cool")};
    service->generateMissingPreviews(looks, test::solidImage(24, 16), CurrentBaseLog::regular);
    EXPECT_EQ(service->sourceImageIdentifier(), "24x16");
    EXPECT_TRUE(announced == Strings{"<nil>"}); // the current value, before any render
    ASSERT_EQ(runner.tasks->size(), 1u);
    runner.runAll();

    EXPECT_EQ(announced, (Strings{"<nil>", "Film/Warm", "Cool"}));
    EXPECT_EQ(availableWhenAnnounced, (Strings{"Film/Warm", "Cool"}));
    ASSERT_TRUE(std::filesystem::exists(directory / "Film_Warm.jpg"));
    const auto decoded = decodeImage(directory / "Film_Warm.jpg");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels.width, 24);
    EXPECT_EQ(decoded->pixels.height, 16);
    const auto loaded = service->loadPreview("Film/Warm");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 24);
    EXPECT_FALSE(service->loadPreview("Unknown"));
}

TEST_F(PreviewCache, TheSamePictureRendersOnlyNewLooksAndAnotherSizeStartsAfresh) {
    const auto service = make();
    Strings announced;
    auto subscription = service->previewReadySubject.subscribe([&](const auto& name) {
        if (name) announced.push_back(*name);
    });
    const FilterData a = test::namedLook("A");
    const FilterData b = test::namedLook("B");
    service->generateMissingPreviews({a}, test::solidImage(20, 10), CurrentBaseLog::regular);
    runner.runAll();
    // Another image object of the same whole-number size is the same picture.
    service->generateMissingPreviews({a, b}, test::solidImage(20, 10), CurrentBaseLog::regular);
    runner.runAll();
    EXPECT_EQ(announced, (Strings{"A", "B"}));

    touch("Stray.jpg");
    service->generateMissingPreviews({b}, test::solidImage(10, 20), CurrentBaseLog::regular);
    EXPECT_FALSE(service->hasPreview("A"));
    EXPECT_FALSE(std::filesystem::exists(directory / "Stray.jpg"));
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    runner.runAll();
    EXPECT_EQ(announced, (Strings{"A", "B", "B"}));
    EXPECT_EQ(service->sourceImageIdentifier(), "10x20");
}

TEST_F(PreviewCache, ARequestWithNothingToRenderStartsNothingButStillCancelsTheRunningTask) {
    const auto service = make();
    const FilterData a = test::namedLook("A");
    service->generateMissingPreviews({a}, test::solidImage(8, 8), CurrentBaseLog::regular);
    service->generateMissingPreviews({}, test::solidImage(8, 8), CurrentBaseLog::regular);
    EXPECT_EQ(runner.tasks->size(), 1u);
    EXPECT_TRUE(service->hasCurrentTask());
    runner.runAll();
    EXPECT_FALSE(service->hasPreview("A"));
    EXPECT_TRUE(std::filesystem::is_empty(directory));

    // Without a picture nothing is keyed or started either.
    service->generateMissingPreviews({a}, nullptr, CurrentBaseLog::regular);
    EXPECT_TRUE(runner.tasks->empty());
    EXPECT_EQ(service->sourceImageIdentifier(), "8x8");
}

TEST_F(PreviewCache, ANewRequestCancelsTheOldTaskWhichWritesNothingMore) {
    const auto service = make();
    Strings announced;
    auto subscription = service->previewReadySubject.subscribe([&](const auto& name) {
        if (!name) return;
        announced.push_back(*name);
        // The second request arrives while the first task is between looks.
        if (*name == "A") service->generateMissingPreviews({test::namedLook("C")}, test::solidImage(8, 8), CurrentBaseLog::regular);
    });
    service->generateMissingPreviews({test::namedLook("A"), test::namedLook("B")}, test::solidImage(8, 8),
                                     CurrentBaseLog::regular);
    runner.runAll();
    EXPECT_EQ(announced, (Strings{"A", "C"}));
    EXPECT_FALSE(std::filesystem::exists(directory / "B.jpg"));

    service->generateMissingPreviews({test::namedLook("D")}, test::solidImage(8, 8), CurrentBaseLog::regular);
    service->cancelCurrentTask();
    EXPECT_FALSE(service->hasCurrentTask());
    runner.runAll();
    EXPECT_FALSE(service->hasPreview("D"));
}

TEST_F(PreviewCache, ATaskStartingAfterTheServiceIsGoneEndsButOneRunningKeepsItToTheEnd) {
    auto service = make();
    service->generateMissingPreviews({test::namedLook("A")}, test::solidImage(8, 8), CurrentBaseLog::regular);
    service.reset();
    runner.runAll();
    EXPECT_FALSE(std::filesystem::exists(directory / "A.jpg"));

    service = make();
    std::weak_ptr<FilterPreviewService> weak = service;
    Strings announced;
    auto subscription = service->previewReadySubject.subscribe([&](const auto& name) {
        if (!name) return;
        announced.push_back(*name);
        service.reset(); // the panel goes away after the first preview
    });
    service->generateMissingPreviews({test::namedLook("A"), test::namedLook("B")}, test::solidImage(8, 8),
                                     CurrentBaseLog::regular);
    runner.runAll();
    EXPECT_EQ(announced, (Strings{"A", "B"}));
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(std::filesystem::exists(directory / "B.jpg"));
}

TEST_F(PreviewCache, AFailedWriteIsSkippedAndTriedAgainNextTime) {
    const auto service = make();
    Strings announced;
    auto subscription = service->previewReadySubject.subscribe([&](const auto& name) {
        if (name) announced.push_back(*name);
    });
    service->generateMissingPreviews({test::namedLook("A")}, test::solidImage(8, 8), CurrentBaseLog::regular);
    std::filesystem::remove_all(directory); // the system emptied the temporary folder
    runner.runAll();
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(service->hasPreview("A"));

    std::filesystem::create_directories(directory);
    service->generateMissingPreviews({test::namedLook("A")}, test::solidImage(8, 8), CurrentBaseLog::regular);
    runner.runAll();
    EXPECT_EQ(announced, (Strings{"A"}));
    EXPECT_FALSE(FilterPreviewService::writeJPEG(*test::solidImage(2, 2), folder / "missing" / "x.jpg"));
}

TEST_F(PreviewCache, TheLookIsRenderedAtTheLoadersIntensity) {
    // A cube that maps every colour to black: at full intensity the preview is
    // black, at zero it is the picture.
    FilterData black = test::namedLook("Black");
    CubeData cube;
    cube.dimension = 2;
    std::vector<float> table(2 * 2 * 2 * 4, 0.0f);
    for (std::size_t i = 3; i < table.size(); i += 4) table[i] = 1.0f;
    cube.data = std::make_shared<const std::vector<float>>(std::move(table));
    black.filter = LutLoader::makeFilterData(cube).filter;
    const auto service = make();
    auto meanRed = [&] {
        const auto pixels = service->loadPreview("Black");
        EXPECT_TRUE(pixels);
        return pixels ? pixels->pixel(2, 2)[0] : -1.0f;
    };
    loader.loader().intensity = 100;
    service->generateMissingPreviews({black}, test::solidImage(8, 8, 0.5f), CurrentBaseLog::regular);
    runner.runAll();
    EXPECT_LT(meanRed(), 0.02f);

    service->clearPreviews();
    loader.loader().intensity = 0;
    service->generateMissingPreviews({black}, test::solidImage(8, 8, 0.5f), CurrentBaseLog::regular);
    runner.runAll();
    EXPECT_NEAR(meanRed(), 0.5f, 0.03f);
}

} // namespace
} // namespace tw
