/*
 * Runs the look library through whole launches on a temporary disk: a bundle of .cube files, an
 * Imported folder and a cache file that later launches may read instead of parsing. The fixture
 * writes the files and hands the same folders and movable clock to each environment, so a test can
 * prepare the library, change files, cache or time, prepare again and see which source won.
 * Changing a file's constant shade is what tells a rebuild from a cached start. The library and
 * the conversion slots are reached through static calls and outlive a single test, so tests
 * prepare them first or compare with a value read beforehand. The remaining tests take the cache
 * file, the cube loader and the making of looks by themselves.
 */
#include "Rendering/CubeLoader.h"
#include "Rendering/CubeParser.h"
#include "Rendering/LibraryCacheFile.h"
#include "Rendering/LogConversion.h"
#include "Rendering/LutLoader.h"
#include "RenderingTestSupport.h"

#include <csignal>
#include <sys/resource.h>

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::constantCube;
using testing::TempFolder;
using testing::writeText;

// 12 x 60 x 60 seconds. An entry of exactly this age already counts as stale; one second less is
// still fresh.
constexpr double kTwelveHours = 43200;

// A bundle with the ten conversions and two looks in each look folder (four in
// Cinematic), an Imported folder with one look, a Caches
// folder and a clock the test moves by hand.
class LutLibraryTest : public ::testing::Test {
protected:
    // The shade runs on through the loops, so each bundled file gets its own value, from about
    // 0.06 up to about 0.33. That stays clear of the 0.5 the tests write later and of Warm's 0.8,
    // so a shade tells which file a look came from.
    LutLibraryTest() {
        float shade = 0.05f;
        for (const LogConversion& c : logConversions()) {
            writeText(resources() / (std::string(c.resourceName) + ".cube"), constantCube(shade += 0.01f));
        }
        for (DirectoryName d : allDirectoryNames()) {
            // Imported looks live under Documents, not in the bundle, and Cinematic gets its own
            // names below because its order is under test.
            if (d == DirectoryName::imported || d == DirectoryName::cinematic) continue;
            const std::string folder(rawValue(d));
            writeText(resources() / folder / (folder + " A.cube"), constantCube(shade += 0.01f));
            writeText(resources() / folder / (folder + " B.cube"), constantCube(shade += 0.01f));
        }
        // Written in neither alphabetical nor preferred order, so a correct result cannot come
        // from the order of creation.
        for (const char* name : {"B", "October", "Cinematic", "A"}) {
            writeText(resources() / "Cinematic" / (std::string(name) + ".cube"), constantCube(shade += 0.01f));
        }
        writeText(importedFolder() / "Warm.cube", constantCube(0.8f));
    }

    fs::path resources() const { return temp_ / "resources"; }
    fs::path importedFolder() const { return temp_ / "Documents" / "Imported"; }
    fs::path cacheFile() const { return temp_ / "Caches" / "SavedCubesCache.cache"; }

    // The clock lambda copies the shared pointer, not the date, so advanceClock also moves the
    // time of environments and loaders made earlier.
    LutLibraryEnvironment environment() const {
        return LutLibraryEnvironment{Bundle(resources()), files_, temp_ / "Caches", [now = now_] { return *now; }};
    }
    void advanceClock(double seconds) { *now_ = now_->addingSeconds(seconds); }

    static std::vector<std::string> names(DirectoryName directory) {
        std::vector<std::string> out;
        // Held in a local because at() returns a reference into it; looping over a temporary's
        // entry would leave that reference dangling.
        const LibraryFilters library = LutLoader::libraryFilters();
        for (const FilterData& look : library.at(directory)) out.push_back(look.name);
        return out;
    }
    // The first value of a look's table: each fixture look is one constant colour.
    static float shadeOf(DirectoryName directory, const std::string& name) {
        const LibraryFilters library = LutLoader::libraryFilters();
        for (const FilterData& look : library.at(directory)) {
            if (look.name == name) return look.cubeData->front();
        }
        // No fixture shade is negative, so a missing look fails a comparison with a real shade
        // instead of matching by chance.
        return -1;
    }
    // Reads the file from disk with the test's clock and turns a failed read into null, which
    // callers check before they look inside.
    std::unique_ptr<LibraryCache> readCache() const {
        auto cache = readLibraryCache(cacheFile(), [now = now_] { return *now; });
        return cache ? std::move(*cache) : nullptr;
    }

    TempFolder temp_;
    std::shared_ptr<Date> now_ = std::make_shared<Date>(Date::fromSecondsSince1970(1.7e9));
    // Must stay declared after temp_, since members are initialised in order of declaration and
    // this one uses the temp folder's path.
    std::shared_ptr<const FileManagerService> files_ =
        std::make_shared<FileManagerService>(temp_ / "Documents");
};

TEST_F(LutLibraryTest, ColdStartBuildsTheLibraryAndWritesTheCache) {
    LutLoader::prepareLibrary(false, environment());

    const LibraryFilters library = LutLoader::libraryFilters();
    EXPECT_EQ(library.size(), 9u);
    // The bundle lists by name (A, B, Cinematic, October); the preferred names lead.
    EXPECT_EQ(names(DirectoryName::cinematic), (std::vector<std::string>{"Cinematic", "October", "A", "B"}));
    EXPECT_EQ(names(DirectoryName::dark), (std::vector<std::string>{"Dark A", "Dark B"}));
    EXPECT_EQ(names(DirectoryName::imported), std::vector<std::string>{"Warm"});
    for (const LogConversion& c : logConversions()) {
        // A slot is looked up by the log profile but named after the resource file, so this checks
        // that each conversion landed in the right slot.
        const auto slot = LutLoader::conversionSlot(c.log);
        ASSERT_TRUE(slot) << c.resourceName;
        EXPECT_EQ(slot->name, c.resourceName);
        EXPECT_TRUE(slot->filter);
    }
    // Regular footage has no conversion, and preparing the library must not give it one.
    EXPECT_FALSE(LutLoader::conversionFilter(CurrentBaseLog::regular));

    const auto cache = readCache();
    ASSERT_TRUE(cache);
    // Ten conversions plus nine look folders, Imported among them. A cache with fewer keys counts
    // as incomplete.
    EXPECT_EQ(cache->keys().size(), 19u);
    // The cache key of a conversion can differ from its file name; the cached cube keeps the
    // latter.
    EXPECT_EQ(cache->value("pocket4DLog2")->front().name, "DJI OSMO Pocket 4P D-Log2 to Rec.709");
}

TEST_F(LutLibraryTest, WarmStartWithinTwelveHoursParsesNoLutFile) {
    LutLoader::prepareLibrary(false, environment());
    const LibraryFilters first = LutLoader::libraryFilters();
    // Keeps the first filter alive through the second launch, so that the two can be compared by
    // identity and by table afterwards.
    const auto firstSlot = LutLoader::sonySLog2Filter();

    // With every .cube gone, only the cache can give the same library again.
    fs::remove_all(resources());
    fs::remove_all(importedFolder());
    // One second before expiry, the last whole second at which the cache still counts.
    advanceClock(kTwelveHours - 1);
    LutLoader::prepareLibrary(false, environment());

    const LibraryFilters second = LutLoader::libraryFilters();
    ASSERT_EQ(second.size(), 9u);
    for (const auto& [directory, looks] : first) {
        ASSERT_EQ(second.at(directory).size(), looks.size());
        for (std::size_t i = 0; i < looks.size(); ++i) {
            EXPECT_EQ(second.at(directory)[i].name, looks[i].name);
            // Compares the numbers in the tables, since the second library holds tables read back
            // from the cache.
            EXPECT_EQ(*second.at(directory)[i].cubeData, *looks[i].cubeData);
        }
    }
    const auto secondSlot = LutLoader::sonySLog2Filter();
    ASSERT_TRUE(secondSlot);
    EXPECT_NE(secondSlot, firstSlot); // installed anew, from the cache
    EXPECT_EQ(*secondSlot->cubeData, *firstSlot->cubeData);
}

// One way the second launch can differ from the first. The change gets both the cache file's path
// and its parsed content, and runs before the clock moves by secondsLater; rebuilds is the
// expected outcome.
struct LaunchCase {
    const char* label;
    std::function<void(const fs::path& cacheFile, LibraryCache& cache)> change;
    double secondsLater;
    bool forceRebuild;
    bool rebuilds;
};

class LaunchPreparation : public LutLibraryTest, public ::testing::WithParamInterface<LaunchCase> {};

// After the first launch a look file changes; the next launch shows the new look
// exactly when it rebuilt.
TEST_P(LaunchPreparation, RebuildsUnlessTheCacheIsCompleteAndFresh) {
    const LaunchCase& c = GetParam();
    LutLoader::prepareLibrary(false, environment());
    // From here on the cache and the bundle disagree about Clean A: the cache has the fixture's
    // shade, the file has 0.5.
    writeText(resources() / "Clean" / "Clean A.cube", constantCube(0.5f));
    auto cache = readCache();
    ASSERT_TRUE(cache);
    c.change(cacheFile(), *cache);
    advanceClock(c.secondsLater);

    LutLoader::prepareLibrary(c.forceRebuild, environment());

    // Checks both directions at once: a rebuild must show 0.5, and a start from the cache must
    // not.
    EXPECT_EQ(shadeOf(DirectoryName::clean, "Clean A") == 0.5f, c.rebuilds);
    if (c.rebuilds) {
        // The rebuilt file is complete and fresh for another twelve hours.
        const auto rewritten = readCache();
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(rewritten->keys().size(), 19u);
        // The expiry counts from the moved clock, not from the first launch. In the stale case
        // that is 24 hours after the fixture's start time.
        EXPECT_EQ(rewritten->entry("Clean")->expirationDate, now_->addingSeconds(kTwelveHours));
    }
}

void keep(const fs::path&, LibraryCache&) {}
// Writes the shortened cache back, because the next launch reads the file and not this object. It
// returns void, as ASSERT_TRUE requires.
void dropKey(const char* key, const fs::path& file, LibraryCache& cache) {
    cache.removeValue(key);
    ASSERT_TRUE(writeLibraryCache(file, cache));
}

// The first two cases fix the boundary: 43199 seconds later the cache is used, 43200 seconds later
// it is not. Except for the forced one, the remaining cases leave the clock alone, so damage, a
// missing key or one byte above the size limit must be enough to cause the rebuild. The labels
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Library, LaunchPreparation,
    ::testing::Values(
        LaunchCase{"fresh", keep, kTwelveHours - 1, false, false},
        LaunchCase{"stale", keep, kTwelveHours, false, true},
        LaunchCase{"forced", keep, 0, true, true},
        LaunchCase{"not_json", [](const fs::path& f, LibraryCache&) { writeText(f, "{ not json"); }, 0, false, true},
        LaunchCase{"torn_write",
                   [](const fs::path& f, LibraryCache&) { writeText(f, testing::readText(f).substr(0, 500)); }, 0,
                   false, true},
        LaunchCase{"folder_missing", [](const fs::path& f, LibraryCache& c) { dropKey("Social", f, c); }, 0, false,
                   true},
        LaunchCase{"conversion_missing", [](const fs::path& f, LibraryCache& c) { dropKey("D-LogM", f, c); }, 0,
                   false, true},
        LaunchCase{"oversized",
                   [](const fs::path& f, LibraryCache&) { fs::resize_file(f, kMaximumLibraryCacheBytes + 1); }, 0,
                   false, true}),
    [](const ::testing::TestParamInfo<LaunchCase>& p) { return std::string(p.param.label); });

TEST(LibraryCacheFile, ADamagedEntryOrAnOddNameNeverKeepsTheCacheFromBeingWritten) {
    TempFolder folder;
    const fs::path file = folder / "SavedCubesCache.cache";
    const Date now = Date::fromSecondsSince1970(1.7e9);
    const auto clock = [now] { return now; };
    // An expiry no int64 holds: converting it back to whole milliseconds was undefined.
    writeText(file, R"([{"key": "Clean", "value": [], "expirationDate": 1e300}])");
    // The absurd expiry must not make the read fail: the entry is accepted with its date as it
    // stands.
    auto cache = readLibraryCache(file, clock);
    ASSERT_TRUE(cache) << cache.error().message;
    // No parsed look has such a name, but a name that is not UTF-8 must not make
    // the whole document fail to write either.
    CubeData odd;
    // A lone 0xE9 byte opens a multi-byte UTF-8 sequence that never continues, so the name is
    // invalid UTF-8.
    odd.name = "Caf\xE9";
    odd.dimension = 2;
    (*cache)->insert({odd}, std::string(kImportedCacheKey));
    // One write has to cope with both oddities, the huge date and the broken name.
    ASSERT_TRUE(writeLibraryCache(file, **cache));

    auto back = readLibraryCache(file, clock);
    ASSERT_TRUE(back) << back.error().message;
    // The number in the file is milliseconds since 1970, and it comes through reading, writing and
    // reading again unchanged.
    EXPECT_DOUBLE_EQ((*back)->entry("Clean")->expirationDate.millisecondsSince1970(), 1e300);
    // The bad byte comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD; the
    // letters before it survive.
    EXPECT_EQ((*back)->entry(std::string(kImportedCacheKey))->value.front().name, "Caf\xEF\xBF\xBD");
}

// Makes every file write of the process past a few bytes fail (EFBIG) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG instead, so
        // this has to come before the limit is lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Lowers only the soft limit. The hard limit stays as it was, which lets the destructor
        // raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so the old signal handling never meets the low limit.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(LutLibraryTest, AFailedCacheWriteMakesTheNextLaunchRebuild) {
    LutLoader::prepareLibrary(false, environment());
    writeText(resources() / "Clean" / "Clean A.cube", constantCube(0.5f));
    {
        // The limit lasts only for this block, so the launch further down can write its cache
        // again. 64 bytes are far too few for 19 entries.
        const FileSizeLimit limit(64);
        LutLoader::prepareLibrary(true, environment()); // rebuilds; writing the cache fails
    }
    EXPECT_EQ(shadeOf(DirectoryName::clean, "Clean A"), 0.5f);
    // The old file would still be complete and unexpired, so if it stayed, the next launch would
    // bring back the former shade of Clean A.
    EXPECT_FALSE(fs::exists(cacheFile())) << "an outdated cache must not survive a failed write";

    LutLoader::prepareLibrary(false, environment());
    EXPECT_EQ(shadeOf(DirectoryName::clean, "Clean A"), 0.5f);
    EXPECT_TRUE(fs::exists(cacheFile()));
}

TEST_F(LutLibraryTest, AMissingConversionLeavesItsSlotAndEveryLaunchRebuilds) {
    fs::remove(resources() / "D-LogM.cube");
    // Slots outlive a test, so this may be empty or left by an earlier test. The check is
    // therefore that it stays the same, not that it is empty.
    const auto before = LutLoader::dLogMFilter();
    const auto appleBefore = LutLoader::appleLogFilter();
    LutLoader::prepareLibrary(false, environment());
    EXPECT_EQ(LutLoader::dLogMFilter(), before); // same id: untouched
    EXPECT_NE(LutLoader::appleLogFilter(), appleBefore);
    const auto cache = readCache();
    ASSERT_TRUE(cache);
    // Nine folders and nine conversions: the missing one gets no entry at all, not an empty one.
    EXPECT_EQ(cache->keys().size(), 18u);
    EXPECT_FALSE(cache->entry("D-LogM"));

    writeText(resources() / "Clean" / "Clean A.cube", constantCube(0.5f));
    LutLoader::prepareLibrary(false, environment());
    // No time has passed and nothing was forced, so only the missing key can have caused this
    // rebuild.
    EXPECT_EQ(shadeOf(DirectoryName::clean, "Clean A"), 0.5f);
}

TEST_F(LutLibraryTest, TheAsynchronousConversionLoadersGiveWhatTheSynchronousOnesDo) {
    fs::remove(resources() / "D-LogM.cube");
    const CubeLoader loader(*files_, Bundle(resources()));
    // The three loads are started before any result is awaited, so they may overlap each other and
    // the synchronous call below.
    auto appleLog = loader.getAppleLogAsync();
    auto sonySLog3 = loader.getSonySLog3CineAsync();
    auto dLogM = loader.getDLogMAsync();
    const auto appleLogNow = loader.getAppleLog();
    ASSERT_TRUE(appleLogNow);
    const auto awaited = appleLog.get();
    ASSERT_TRUE(awaited);
    EXPECT_EQ(awaited->name, "AppleLog");
    EXPECT_EQ(*awaited->data, *appleLogNow->data);
    EXPECT_EQ(sonySLog3.get()->name, "Sony S-Log3 Cine to Rec709");
    // A missing file arrives as an empty result through the future, not as an exception from
    // get().
    EXPECT_FALSE(dLogM.get());
}

// The edit panel's import: parse, make the look, register it, store the file.
FilterData importLook(const LutLoader& loader, const FileManagerService& files, const fs::path& source) {
    const auto cube = CubeLoader::loadCubeData(source);
    EXPECT_TRUE(cube);
    const FilterData look = LutLoader::makeFilterData(*cube);
    // Saving is asynchronous; without the wait a test could read the library or the cache too
    // early.
    loader.saveImportedCube(look, *cube).wait();
    EXPECT_EQ(files.saveCubeFile(source, DirectoryName::imported), CubeFileSaveResult::stored);
    return look;
}

// Lists the names in cache order. A cache without the Imported key gives an empty list, just like
// one whose entry is empty.
std::vector<std::string> cachedImportedNames(LibraryCache& cache) {
    std::vector<std::string> out;
    for (const CubeData& cube : cache.value("Imported").value_or(std::vector<CubeData>{})) out.push_back(cube.name);
    return out;
}

TEST_F(LutLibraryTest, ImportsGoFirstInMemoryAndInTheCache) {
    LutLoader::prepareLibrary(false, environment());
    const LutLoader loader(environment());
    writeText(temp_ / "picked" / "A.cube", constantCube(0.3f));
    writeText(temp_ / "picked" / "B.cube", constantCube(0.4f));
    importLook(loader, *files_, temp_ / "picked" / "A.cube");
    importLook(loader, *files_, temp_ / "picked" / "B.cube");

    // The latest import leads: A goes before Warm, then B before A.
    EXPECT_EQ(names(DirectoryName::imported), (std::vector<std::string>{"B", "A", "Warm"}));
    auto cache = readCache();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cachedImportedNames(*cache), (std::vector<std::string>{"B", "A", "Warm"}));
    // Still 19: an import extends the Imported entry and leaves the other keys in place.
    EXPECT_EQ(cache->keys().size(), 19u);
}

TEST_F(LutLibraryTest, ReplacingAnImportedFileKeepsFileMemoryAndCacheInAgreement) {
    LutLoader::prepareLibrary(false, environment());
    const LutLoader loader(environment());
    // Shares its name with the fixture's look but has shade 0.2 instead of 0.8, so the number
    // shows which version each place holds.
    writeText(temp_ / "picked" / "Warm.cube", constantCube(0.2f));
    importLook(loader, *files_, temp_ / "picked" / "Warm.cube");

    EXPECT_EQ(CubeLoader::loadCubeData(importedFolder() / "Warm.cube")->data->front(), 0.2f);
    EXPECT_EQ(names(DirectoryName::imported), std::vector<std::string>{"Warm"});
    EXPECT_EQ(shadeOf(DirectoryName::imported, "Warm"), 0.2f);
    auto cache = readCache();
    ASSERT_TRUE(cache);
    const auto cached = cache->value("Imported");
    // The new look takes the old one's place; two entries here would mean it was merely put in
    // front.
    ASSERT_EQ(cached->size(), 1u);
    EXPECT_EQ(cached->front().data->front(), 0.2f);

    // The next launch agrees, from the cache and from the files alike.
    LutLoader::prepareLibrary(false, environment());
    EXPECT_EQ(shadeOf(DirectoryName::imported, "Warm"), 0.2f);
    LutLoader::prepareLibrary(true, environment());
    EXPECT_EQ(shadeOf(DirectoryName::imported, "Warm"), 0.2f);
}

TEST_F(LutLibraryTest, AnImportedFolderThatCannotBeListedKeepsTheCachedLooks) {
    LutLoader::prepareLibrary(false, environment());
    fs::rename(importedFolder(), temp_ / "Imported.kept");
    // A plain file at this path makes listing fail, unlike an absent folder, which simply means
    // that nothing was imported.
    writeText(importedFolder(), "a file in the folder's place");

    // Forced, so the bundle is parsed again. The imported looks cannot be, and have to be carried
    // over from the old cache.
    LutLoader::prepareLibrary(true, environment());
    EXPECT_EQ(names(DirectoryName::imported), std::vector<std::string>{"Warm"});
    auto cache = readCache();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cachedImportedNames(*cache), std::vector<std::string>{"Warm"});

    // Without a cache there is nothing to keep; the library still builds.
    fs::remove(cacheFile());
    LutLoader::prepareLibrary(true, environment());
    // The folder keeps its place in the library with an empty list; a missing key would make
    // names() throw.
    EXPECT_TRUE(names(DirectoryName::imported).empty());
    EXPECT_EQ(names(DirectoryName::social).size(), 2u);
}

TEST_F(LutLibraryTest, RemovingTakesTheFirstLookOfThatNameFromMemoryAndCache) {
    writeText(importedFolder() / "Cold.cube", constantCube(0.1f));
    LutLoader::prepareLibrary(false, environment());
    const LutLoader loader(environment());
    const FilterData warm{.id = UUID::random(), .name = "Warm"}; // matching is by name, not id

    // Waits until both memory and cache have changed before either is examined.
    loader.removeImportedCube(warm).wait();

    EXPECT_EQ(names(DirectoryName::imported), std::vector<std::string>{"Cold"});
    auto cache = readCache();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cachedImportedNames(*cache), std::vector<std::string>{"Cold"});
}

TEST_F(LutLibraryTest, ImportingWithoutACacheWritesAnIncompleteOneThatRebuilds) {
    const LutLoader loader(environment());
    writeText(temp_ / "picked" / "A.cube", constantCube(0.3f));
    importLook(loader, *files_, temp_ / "picked" / "A.cube");
    auto cache = readCache();
    ASSERT_TRUE(cache);
    // The import creates a cache holding just its own entry. It is fresh but lacks 18 of the 19
    // keys, so the unforced launch below cannot use it.
    EXPECT_EQ(cache->keys(), std::vector<std::string>{"Imported"});

    LutLoader::prepareLibrary(false, environment());
    EXPECT_EQ(LutLoader::libraryFilters().size(), 9u);
    EXPECT_EQ(readCache()->keys().size(), 19u);
}

TEST(CubeLoader, PrefersTheCinematicOrderAndLeavesNoGapForRefusedFiles) {
    TempFolder temp;
    const fs::path folder = temp / "Cinematic";
    std::vector<fs::path> files;
    for (const char* name : {"B", "October", "Cinematic", "A"}) {
        files.push_back(folder / (std::string(name) + ".cube"));
        writeText(files.back(), constantCube(0.5f));
    }
    // Only the preferred names move. B and A keep the order they were passed in, whereas loadCubes
    // below starts from a listing by name and gives A before B.
    EXPECT_EQ(CubeLoader::applyPreferredOrder(files),
              (std::vector<fs::path>{files[2], files[1], files[0], files[3]}));
    // The header promises 2 x 2 x 2 = 8 rows and none follow, so the parser refuses the file.
    writeText(files[1], "LUT_3D_SIZE 2\n"); // October no longer parses
    const FileManagerService noFiles(temp / "Documents");
    const CubeLoader loader(noFiles, Bundle(temp.path()));
    std::vector<std::string> names;
    for (const CubeData& cube : loader.loadCubes(DirectoryName::cinematic)) names.push_back(cube.name);
    // The refused file drops out and the cubes after it move up, so no empty cube stands in its
    // place.
    EXPECT_EQ(names, (std::vector<std::string>{"Cinematic", "A", "B"}));
    const auto all = loader.loadBundledDirectories();
    EXPECT_EQ(all.size(), 8u);
    EXPECT_FALSE(all.contains(DirectoryName::imported));
    // This bundle has no such folder, yet the key is there with an empty list.
    EXPECT_TRUE(all.at(DirectoryName::social).empty());
    EXPECT_EQ(loader.loadImportedCubes(), std::vector<CubeData>{}); // nothing imported yet: no folder
}

TEST(LutLoaderLibrary, MakeFilterDataGivesFreshIdsAndRefusesNoTable) {
    const auto cube = parseCubeText(testing::cubeText(3), "Look.cube");
    ASSERT_TRUE(cube);
    const FilterData a = LutLoader::makeFilterData(*cube);
    const FilterData b = LutLoader::makeFilterData(*cube);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.name, "Look");
    EXPECT_EQ(a.cubeData, cube->data);
    ASSERT_TRUE(a.filter);
    EXPECT_EQ(a.filter->dimension(), 3);
    EXPECT_TRUE(a.filter->extrapolates());
    // A table that does not fit its size (possible only from a tampered cache) gets no filter.
    const FilterData broken = LutLoader::makeFilterData(CubeData{"Broken", cube->data, 4});
    EXPECT_FALSE(broken.filter);
    EXPECT_EQ(broken.name, "Broken");
}

} // namespace
} // namespace tw
