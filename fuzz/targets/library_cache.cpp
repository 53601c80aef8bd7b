// The look library's disk cache, read as a launch reads it and written back as
// a look import writes it: whatever the file held, an import must leave a
// cache that reads back with every live entry as it was and the new look first.
#include "FuzzSupport.h"

#include "Rendering/LibraryCacheFile.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace tw;

const Date kNow = Date::fromSecondsSince1970(1.7e9);

CubeData importedLook() {
    CubeData cube;
    cube.name = "Imported look";
    cube.dimension = 2;
    cube.data = std::make_shared<const std::vector<float>>(32, 0.5f);
    return cube;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto clock = [] { return kNow; };
    const auto file = fuzz::writeScratchFile("SavedCubesCache.cache", {data, size});
    auto cache = readLibraryCache(file, clock);
    if (!cache) {
        FUZZ_CHECK(!cache.error().message.empty());
        return 0;
    }

    // The import: the new look goes first in the live (or a new) Imported list.
    const std::string imported(kImportedCacheKey);
    std::vector<CubeData> looks;
    if (auto live = (*cache)->value(imported)) looks = std::move(*live);
    looks.insert(looks.begin(), importedLook());
    (*cache)->insert(looks, imported);

    // Dates are written to the microsecond, so one that expires within a
    // microsecond of now may be written as expired; anything later must survive.
    std::map<std::string, LibraryCache::Entry> expected;
    for (const std::string& key : (*cache)->keys()) {
        auto entry = (*cache)->entry(key);
        if (entry && entry->expirationDate.secondsSince(kNow) > 1e-6) expected.emplace(key, std::move(*entry));
    }

    FUZZ_CHECK(writeLibraryCache(file, **cache));
    auto back = readLibraryCache(file, clock);
    FUZZ_CHECK(back);
    FUZZ_CHECK((*back)->keys().size() >= expected.size());
    for (const auto& [key, entry] : expected) {
        const auto reread = (*back)->entry(key);
        FUZZ_CHECK(reread);
        FUZZ_CHECK(reread->value == entry.value);
        const double was = entry.expirationDate.millisecondsSince1970();
        const double is = reread->expirationDate.millisecondsSince1970();
        FUZZ_CHECK(std::fabs(is - was) <= 1e-3 + 1e-12 * std::fabs(was));
    }
    FUZZ_CHECK((*back)->entry(imported)->value.front() == importedLook());
    return 0;
}
