/*
 * Checks when a clip needs its source colours converted before grading, from three inputs: its
 * colour tags, the edit list and the base log. The library is first set up on a temporary folder,
 * then a table of cases is asked one by one.
 */
#include "Rendering/LutLoader.h"
#include "RenderingTestSupport.h"

namespace tw {
namespace {

using testing::TempFolder;

TEST(LutLoaderSourceColor, NeedsAConversionOnlyForUntransferredNon709Tags) {
    TempFolder temp;
    // An identity cube stands in the resources folder before the library is prepared from it.
    testing::writeText(temp / "resources" / "AppleLog.cube", testing::cubeText(3));
    LutLoader::prepareLibrary(true, LutLibraryEnvironment{Bundle(temp / "resources"),
                                                          std::make_shared<FileManagerService>(temp / "Documents"),
                                                          temp / "Caches", Date::now});
    // The source tool counts by being in the list: its intensity is 0, and the first case still
    // expects a conversion.
    const std::vector<EditCollection> withSource{{.option = EditOption::source, .intensity = 0}};
    const std::vector<EditCollection> without;
    auto tags = [](std::optional<std::string> primaries, std::optional<std::string> transfer) {
        VideoExportColorMetadata m;
        m.colorPrimaries = std::move(primaries);
        m.transferFunction = std::move(transfer);
        return m;
    };
    struct Case {
        const char* name;
        VideoExportColorMetadata metadata;
        // The span only views the edits, so both vectors above must outlive the table.
        std::span<const EditCollection> edits;
        CurrentBaseLog baseLog;
        bool expected;
    };
    // Only the first row meets every condition: wide primaries, no transfer tag, the source tool
    // and a log base. The others each break at least one.
    const Case cases[] = {
        {"p3 untransferred", tags("P3_D65", std::nullopt), withSource, CurrentBaseLog::appleLog, true},
        {"transfer tag wins", tags("P3_D65", "ITU_R_709_2"), withSource, CurrentBaseLog::appleLog, false},
        {"hdr transfer", tags("ITU_R_2020", "SMPTE_ST_2084_PQ"), withSource, CurrentBaseLog::appleLog, false},
        {"untagged", tags(std::nullopt, std::nullopt), withSource, CurrentBaseLog::appleLog, false},
        {"rec709", tags("ITU_R_709_2", std::nullopt), withSource, CurrentBaseLog::appleLog, false},
        {"no source tool", tags("P3_D65", std::nullopt), without, CurrentBaseLog::appleLog, false},
        {"no conversion", tags("P3_D65", std::nullopt), withSource, CurrentBaseLog::regular, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LutLoader::needsSourceColorFilter(c.metadata, c.edits, c.baseLog), c.expected) << c.name;
}

} // namespace
} // namespace tw
