/*
 * Checks how the pending-imports folder is derived from the group identifier in the bundle's
 * Info.json: app group root, then identifier, then "PendingImports". The lookup only computes a
 * path, and it yields nullopt when the identifier cannot be used.
 */
#include "Persistence/FileSystem/AppGroupDirectory.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(AppGroupDirectory, IsPendingImportsInTheGroupContainer) {
    test::TemporaryDirectory root;
    const AppPaths paths = AppPaths::underRoot(root / "home", root / "resources");
    test::writeTextFile(root / "resources" / "Info.json", R"({"AppGroupIdentifier": "group.tintwell"})");
    EXPECT_EQ(pendingImportsAppGroupDirectory(Bundle(root / "resources"), paths),
              paths.appGroup() / "group.tintwell" / "PendingImports");
    EXPECT_FALSE(fs::exists(paths.appGroup())); // nothing is created
}

TEST(AppGroupDirectory, IsAbsentWithoutAUsableGroupIdentifier) {
    // The inputs include a missing key, a number in place of a string, an identifier that would
    // climb out of the app group root, and text that does not parse. Each gets its own temporary
    // root, so no Info.json carries over.
    for (const char* info : {R"({})", R"({"AppGroupIdentifier": ""})", R"({"AppGroupIdentifier": 7})",
                             R"({"AppGroupIdentifier": "../elsewhere"})", "not json"}) {
        test::TemporaryDirectory root;
        test::writeTextFile(root / "resources" / "Info.json", info);
        const AppPaths paths = AppPaths::underRoot(root / "home", root / "resources");
        EXPECT_EQ(pendingImportsAppGroupDirectory(Bundle(root / "resources"), paths), std::nullopt) << info;
    }
}

} // namespace
} // namespace tw
