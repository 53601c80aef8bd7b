/*
 * Exercises the folder names and the service that saves, lists and deletes cube files, against a
 * real directory tree under the system's temporary folder. The fixture gives each test its own
 * root with an existing "Documents" inside it, and removes the tree afterwards. Source files are
 * written outside "Documents", handed to the service, and the outcome is then judged both by the
 * returned value and by what is on disk.
 */
#include "Persistence/FileSystem/DirectoryName.h"
#include "Persistence/FileSystem/FileManagerService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace tw {
namespace {

namespace fs = std::filesystem;

// The random suffix keeps tests that run at the same time from sharing a root. Only "Documents" is
// made up front; the folders below it are left to the service or to write().
class FileManagerServiceTest : public ::testing::Test {
protected:
    FileManagerServiceTest()
        : root_(fs::temp_directory_path() / ("tw-files-" + std::to_string(std::random_device{}()))),
          service_(root_ / "Documents") {
        fs::create_directories(root_ / "Documents");
    }
    ~FileManagerServiceTest() override { fs::remove_all(root_); }

    // Creates the parent folders first, since an ofstream does not and would fail silently here.
    fs::path write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static std::string read(const fs::path& file) {
        std::stringstream buffer;
        // The temporary stream lives until the end of the statement, long enough for its buffer to
        // be drained. A file that cannot be opened reads as empty text, just like an empty one, so
        // use exists() where the difference matters.
        buffer << std::ifstream(file, std::ios::binary).rdbuf();
        return buffer.str();
    }
    std::vector<std::string> importedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : service_.contentsOfDirectory(DirectoryName::imported)) {
            names.push_back(entry.filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted to make them
        // comparable with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before service_, whose initialiser uses it; members are built in
    // declaration order.
    fs::path root_;
    FileManagerService service_;
};

TEST(DirectoryName, RawValuesMatchExactly) {
    // The fixed count makes a newly added name fail here until the test is looked at again. The
    // loop then proves that each raw value maps back to its own name, which two equal raw values
    // would break.
    ASSERT_EQ(allDirectoryNames().size(), 9u);
    for (DirectoryName d : allDirectoryNames()) EXPECT_EQ(directoryNameFromRawValue(rawValue(d)), d);
    EXPECT_EQ(directoryNameFromRawValue("Imported"), DirectoryName::imported);
    EXPECT_EQ(directoryNameFromRawValue("My Presets"), DirectoryName::myPresets);
    // Matching is case-sensitive: "Imported" is a raw value, "imported" is not.
    EXPECT_FALSE(directoryNameFromRawValue("imported"));
    EXPECT_EQ(titleKey(DirectoryName::myPresets), "directory.my_presets");
}

// url() gives the path whether or not the folder exists, and listing a missing folder gives an
// empty list instead of throwing.
TEST_F(FileManagerServiceTest, ListsNothingForAMissingFolder) {
    EXPECT_EQ(service_.url(DirectoryName::imported), root_ / "Documents" / "Imported");
    EXPECT_TRUE(service_.contentsOfDirectory(DirectoryName::imported).empty());
}

TEST_F(FileManagerServiceTest, SavesIntoTheFolderAndReplacesAnExistingFileWhole) {
    const fs::path first = write(root_ / "a" / "Warm.cube", "first");
    // The same file name from a different source folder, so the second save collides with the
    // first. The differing lengths and texts would expose a partial overwrite or an append.
    const fs::path second = write(root_ / "b" / "Warm.cube", "second, longer than the first");
    EXPECT_EQ(service_.saveCubeFile(first, DirectoryName::imported), CubeFileSaveResult::stored);
    EXPECT_EQ(read(service_.url(DirectoryName::imported) / "Warm.cube"), "first");
    // The edit panel already refused names in use; a file still in the way is replaced.
    EXPECT_EQ(service_.saveCubeFile(second, DirectoryName::imported), CubeFileSaveResult::stored);
    EXPECT_EQ(read(service_.url(DirectoryName::imported) / "Warm.cube"), "second, longer than the first");
    EXPECT_EQ(importedNames(), std::vector<std::string>{"Warm.cube"}); // no temporary left behind
}

TEST_F(FileManagerServiceTest, ReportsAFileThatWasNotStored) {
    // A plain file where the folder should be: the folder cannot be made.
    write(service_.url(DirectoryName::imported), "in the way");
    const fs::path look = write(root_ / "Look.cube", "look");
    EXPECT_EQ(service_.saveCubeFile(look, DirectoryName::imported), CubeFileSaveResult::notStored);
    EXPECT_EQ(read(service_.url(DirectoryName::imported)), "in the way");
    // The blocking file has to go, or the two saves below would fail because of it and prove
    // nothing about a missing or an oversized source.
    fs::remove(service_.url(DirectoryName::imported));

    EXPECT_EQ(service_.saveCubeFile(root_ / "missing.cube", DirectoryName::imported), CubeFileSaveResult::notStored);
    const fs::path huge = write(root_ / "Huge.cube", "x");
    // Grows the one-byte file to a single byte over the limit without writing that much data from
    // the test.
    fs::resize_file(huge, FileManagerService::kMaximumCubeFileBytes + 1);
    EXPECT_EQ(service_.saveCubeFile(huge, DirectoryName::imported), CubeFileSaveResult::notStored);
    EXPECT_TRUE(importedNames().empty());
}

TEST_F(FileManagerServiceTest, DeletesOnlyTheFileWhoseNameMatchesExactly) {
    const fs::path folder = service_.url(DirectoryName::imported);
    write(folder / "Warm.cube", "w");
    write(folder / "Cold.cube", "c");
    // A prefix, two case variants of the stem and a full name in the wrong case: none may match.
    // The call still returns true, because its result tells whether the name is gone, not whether
    // something was deleted.
    for (const char* miss : {"Warm.cu", "warm", "WARM.CUBE", "cold.cube"}) {
        EXPECT_TRUE(service_.deleteCubeFile(miss, DirectoryName::imported)) << "none of that name is left";
        EXPECT_EQ(importedNames(), (std::vector<std::string>{"Cold.cube", "Warm.cube"})) << miss;
    }
    // The name works with or without the extension: "Warm" removes Warm.cube, and "Cold.cube"
    // further down removes the file of that name.
    EXPECT_TRUE(service_.deleteCubeFile("Warm", DirectoryName::imported));
    EXPECT_EQ(importedNames(), std::vector<std::string>{"Cold.cube"});
    EXPECT_TRUE(service_.deleteCubeFile("Cold.cube", DirectoryName::imported));
    EXPECT_TRUE(importedNames().empty());
    // Names only ever match entries.
    EXPECT_TRUE(service_.deleteCubeFile("../Documents", DirectoryName::imported));
    EXPECT_TRUE(fs::exists(root_ / "Documents"));
}

TEST_F(FileManagerServiceTest, AnEntryThatCannotBeRemovedIsReported) {
    // A folder of the look's name with something inside: removing it fails.
    const fs::path folder = service_.url(DirectoryName::imported);
    // write() makes "Stuck.cube" a folder as the parent of "inside". A plain, non-recursive remove
    // refuses a folder that is not empty.
    write(folder / "Stuck.cube" / "inside", "x");
    EXPECT_FALSE(service_.deleteCubeFile("Stuck", DirectoryName::imported));
    EXPECT_EQ(importedNames(), std::vector<std::string>{"Stuck.cube"});
}

TEST_F(FileManagerServiceTest, DeletingOneLookLeavesTheLookThatDiffersOnlyInCase) {
    // Whichever the listing gives first, removing "look" must never take "Look".
    const fs::path folder = service_.url(DirectoryName::imported);
    write(folder / "Look.cube", "upper");
    // The stem must match in case but the extension need not: "look" takes look.CUBE and leaves
    // Look.cube. The two names can only exist side by side on a case-sensitive file system.
    write(folder / "look.CUBE", "lower");
    EXPECT_TRUE(service_.deleteCubeFile("look", DirectoryName::imported));
    EXPECT_EQ(importedNames(), std::vector<std::string>{"Look.cube"});
    EXPECT_TRUE(service_.deleteCubeFile("Look", DirectoryName::imported));
    EXPECT_TRUE(importedNames().empty());
}

TEST_F(FileManagerServiceTest, CreatesTheFolderOnceAndListsEveryEntry) {
    service_.createDirectoryIfNeeded(DirectoryName::imported);
    // The second call finds the folder already there and must leave it usable.
    service_.createDirectoryIfNeeded(DirectoryName::imported);
    const fs::path folder = service_.url(DirectoryName::imported);
    write(folder / ".hidden", "");
    write(folder / "notes.txt", "");
    // The listing filters neither hidden files nor other extensions, so callers that want cube
    // files alone have to select them.
    EXPECT_EQ(importedNames(), (std::vector<std::string>{".hidden", "notes.txt"}));
}

} // namespace
} // namespace tw
