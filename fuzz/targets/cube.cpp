// The .cube parser and loader, and what becomes of a parsed look: its JSON
// coding and the library cache it is imported into. The input is the file's
// text; bytes before a first NUL, when there is one, are its file name (the
// look's name) instead, so names that are no UTF-8 are tried as well.
#include "FuzzSupport.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Rendering/CubeLoader.h"
#include "Rendering/CubeParser.h"
#include "Rendering/LibraryCacheFile.h"

namespace {

using namespace tw;

std::string stemOf(std::string_view name) {
    const bool usable = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
                        name.size() < 200;
    return usable ? std::string(name) : std::string("Look");
}

void checkCacheRoundTrip(const CubeData& cube) {
    const Date now = Date::fromSecondsSince1970(1.7e9);
    auto cache = makeLibraryCache([now] { return now; });
    cache->insert({cube}, std::string(kImportedCacheKey));
    const auto file = fuzz::scratchFolder() / "SavedCubesCache.cache";
    FUZZ_CHECK(writeLibraryCache(file, *cache));
    auto back = readLibraryCache(file, [now] { return now; });
    FUZZ_CHECK(back);
    const auto entry = (*back)->entry(std::string(kImportedCacheKey));
    FUZZ_CHECK(entry && entry->value.size() == 1 && entry->value.front() == cube);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text({data, size});
    std::string stem = "Look";
    if (const auto nul = input.find('\0'); nul != std::string_view::npos) {
        stem = stemOf(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    const auto file = fuzz::writeScratchFile(stem + ".cube", {reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
    const auto parsed = parseCube(file);
    const auto fromText = parseCubeText(input, file);
    const auto loaded = CubeLoader::loadCubeData(file);
    std::filesystem::remove(file);

    FUZZ_CHECK(parsed.has_value() == fromText.has_value());
    FUZZ_CHECK(parsed.has_value() == loaded.has_value());
    if (!parsed) {
        FUZZ_CHECK(parsed.error().code == fromText.error().code);
        FUZZ_CHECK(!parsed.error().message().empty());
        return 0;
    }
    const CubeData& cube = *parsed;
    FUZZ_CHECK(cube == *fromText && cube == *loaded);
    FUZZ_CHECK(cube.name == stem);
    FUZZ_CHECK(cube.dimension >= kMinimumCubeDimension && cube.dimension <= kMaximumCubeDimension);
    const auto n = static_cast<std::size_t>(cube.dimension);
    FUZZ_CHECK(cube.data->size() == n * n * n * 4);
    FUZZ_CHECK(cube.byteCount() == cube.data->size() * sizeof(float));

    // The coding every store of looks uses gives the table back bit for bit.
    const auto document = json::parse(json::writePretty(encodeCubeData(cube)));
    FUZZ_CHECK(document);
    const auto decoded = decodeCubeData(*document);
    FUZZ_CHECK(decoded && *decoded == cube);
    checkCacheRoundTrip(cube);
    return 0;
}
