// A library that cannot be read, or a home that cannot be written, loses nothing and says so, through the whole
// program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/BatchGroups/BatchGroupsRepository.h"
#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/ModelStore/ModelContext.h"
#include "Platform/Services/CrashReporter.h"

#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Every file of a folder and its bytes.
std::map<fs::path, std::string> contentsOf(const fs::path& folder) {
    std::map<fs::path, std::string> contents;
    for (const auto& file : filesIn(folder)) contents[file] = test::readTextFile(file);
    return contents;
}

// What earlier launches left: `count` photo projects in the store, the first
// `batched` of them a batch, and every file in Documents an hour old, past the
// age the launch sweep spares.
std::vector<UUID> earlierLibrary(const test::TestHome& home, int count, int batched) {
    std::vector<UUID> ids;
    {
        CrashReporter reporter;
        const auto repository = projects_store::makeLiveRepository(home.paths(), reporter);
        for (int i = 0; i < count; ++i) {
            const auto photo = home.paths().documents() / ("photo" + std::to_string(i) + ".jpg");
            writePhoto(photo, 120, 80);
            ProjectData project = ProjectData::make(ProjectType::image(photo));
            project.filterDataName = std::string(600, 'f'); // a store of several pages
            EXPECT_TRUE(repository->saveProject(project).has_value());
            ids.push_back(project.id);
        }
    }
    BatchGroupsRepository batches(home.paths().applicationSupport() / "batches.json");
    batches.save({BatchGroup{UUID::random(), "Trip", {ids.begin(), ids.begin() + batched}, false, {}, {}, {}}}, 1);
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& file : filesIn(home.paths().documents())) fs::last_write_time(file, anHourAgo);
    return ids;
}

// Launches once, waits for `message` and the store's place on screen, and lets
// the launch's sweep have its chance before quitting.
void launchExpecting(const QString& message, const fs::path& place, const std::function<void(Driver&)>& then = {}) {
    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(driver.waitUntil([&] { return showsText(message); }, 20s)) << driver.shownNames();
        EXPECT_TRUE(showsText(QString::fromStdString(place.string()))) << "the message names the file's place";
        EXPECT_TRUE(driver.projectCards().empty());
        driver.click(driver.find(QStringLiteral("OK")));
        EXPECT_TRUE(driver.waitUntil([&] { return showsText(message) && !driver.isShown(QStringLiteral("OK")); }, 5s))
            << "once the alert is closed, the empty list still says why";
        driver.settle(2s);
        if (then) then(driver);
        driver.quit();
    });
}

// A store emptied, cut short or overwritten at its start is never taken for a
// new, empty library: nothing in Documents goes, batches.json keeps its batch,
// the store keeps every byte, and the person is told.
TEST(DamagedLibraryJourney, AStoreThatDoesNotOpenLosesNothingAndIsNamed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"garbage header", [](const fs::path& file) {
             std::string bytes = test::readTextFile(file);
             bytes.replace(0, 16, "this is no store");
             test::writeTextFile(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        earlierLibrary(home, 12, 3);
        const fs::path store = projects_store::storeFile(home.paths());
        ASSERT_GT(fs::file_size(store), 8192u);
        c.damage(store);
        const auto documents = contentsOf(home.paths().documents());
        const std::string batches = test::readTextFile(home.paths().applicationSupport() / "batches.json");
        const std::string damaged = test::readTextFile(store);

        launchExpecting(QStringLiteral("Your library could not be opened"), store);

        EXPECT_EQ(contentsOf(home.paths().documents()), documents) << "every photo is still in Documents";
        EXPECT_EQ(test::readTextFile(home.paths().applicationSupport() / "batches.json"), batches);
        EXPECT_EQ(test::readTextFile(store), damaged) << "the damaged store is left exactly as it was";
    }
}

// A batch of three whose one record is damaged stays a batch of the other two;
// the other projects are listed and the person is told one could not be read.
TEST(DamagedLibraryJourney, ADamagedRecordHidesOnlyItselfAndKeepsItsBatch) {
    test::TestHome home;
    const std::vector<UUID> ids = earlierLibrary(home, 4, 3);
    {
        auto container = projects_store::openContainer(projects_store::storeFile(home.paths()));
        ASSERT_TRUE(container.has_value());
        ModelContext context(*container);
        auto records = context.fetch<ProjectDataModel>();
        ASSERT_TRUE(records.has_value());
        auto damaged = std::ranges::find(*records, ids[1], &ProjectDataModel::id);
        ASSERT_NE(damaged, records->end());
        damaged->hslData = Bytes{'{', 'b', 'r', 'o'};
        context.insert(*damaged);
        ASSERT_TRUE(context.save().has_value());
    }
    const auto documents = contentsOf(home.paths().documents());
    const auto batchesFile = home.paths().applicationSupport() / "batches.json";

    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("1 project could not be read")); }, 20s))
            << driver.shownNames();
        std::vector<QString> cards;
        ASSERT_TRUE(driver.waitUntil([&] { return (cards = driver.projectCards()).size() == 2; }, 20s))
            << "cards: " << cards.size();
        const auto batch = std::ranges::find_if(cards, [](const QString& n) { return n.startsWith("Trip, "); });
        ASSERT_NE(batch, cards.end()) << "the batch is still there";
        EXPECT_TRUE(batch->contains(QStringLiteral("2"))) << batch->toStdString();
        driver.settle(2s);
        driver.quit();
    });

    EXPECT_EQ(contentsOf(home.paths().documents()), documents) << "every file is kept";
    const auto kept = BatchGroupsRepository(batchesFile).load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().memberIDs, (std::vector<UUID>{ids[0], ids[1], ids[2]}))
        << "the damaged member stays in its batch for when its record can be read again";
}

// No store can be kept: the person is told where, nothing in Documents goes,
// and an import is refused naming the library instead of copying in for nothing.
TEST(DamagedLibraryJourney, AHomeThatCannotBeWrittenSaysSoAndRefusesImports) {
    struct Case {
        const char* name;
        bool needsPermissions; // root writes where the permissions say no
        std::function<void(const test::TestHome&)> block;
    };
    const Case cases[] = {
        {"a file where Application Support goes", false,
         [](const test::TestHome& home) { test::writeTextFile(home.paths().applicationSupport(), "not a folder"); }},
        {"a read-only Application Support", true,
         [](const test::TestHome& home) {
             fs::create_directories(home.paths().applicationSupport());
             fs::permissions(home.paths().applicationSupport(), fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) {
            std::printf("skipped \"%s\": root writes a read-only folder\n", c.name);
            continue;
        }
        test::TestHome home;
        const auto clip = home.paths().documents() / "photo.jpg";
        writePhoto(clip, 120, 80);
        fs::last_write_time(clip, fs::file_time_type::clock::now() - std::chrono::hours(1));
        writePhoto(home.paths().pictures() / "new.jpg", 120, 80);
        c.block(home);

        launchExpecting(QStringLiteral("Your library cannot be written"), projects_store::storeFile(home.paths()),
                        [&](Driver& driver) {
                            driver.click(QStringLiteral("New Project"));
                            driver.chooseMenuEntry(QStringLiteral("Photos"));
                            EXPECT_TRUE(driver.waitUntil(
                                [] { return showsText(QStringLiteral("Nothing can be imported while your library")); },
                                20s))
                                << driver.shownNames();
                        });

        EXPECT_TRUE(fs::exists(clip));
        EXPECT_EQ(filesIn(home.paths().documents()).size(), 1u) << "nothing was copied in";
        std::error_code ignored; // so the home can be removed
        fs::permissions(home.paths().applicationSupport(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

} // namespace
} // namespace tw::journey
