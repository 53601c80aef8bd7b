/*
 * Generates the LUT resources once and checks the files on disk against the conversions and looks
 * they should hold. SetUpTestSuite writes them below root_ and keeps the reported number of files
 * in count_; the tests then only read, so they can run in any order, and TearDownTestSuite deletes
 * the folder. Files are read back through CubeTestFile, whose lookup interpolates a table so it
 * can be compared with the direct maths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "CubeTestFile.h"
#include "lutgen/LutMath/CameraConversion.h"
#include "lutgen/LutMath/DisplayRendering.h"
#include "lutgen/LutMath/ResourceWriter.h"
#include "lutgen/LutMath/SonyLog.h"

namespace tw::lutgen {
namespace {

namespace fs = std::filesystem;
using testing::CubeTestFile;

// The generator runs once into a private folder; the tests read what it wrote.
class GeneratedResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears leftovers from an earlier process with the same id.
    root_ = new fs::path(fs::temp_directory_path() /
                         ("tw-lutgen-" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    auto written = writeLutResources(*root_);
    ASSERT_TRUE(written.has_value()) << describe(written.error());
    count_ = written->size();
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. An
  // unreadable file gives an empty cube, whose size 0 then fails the size check.
  static CubeTestFile readCube(const fs::path& path) {
    auto cube = CubeTestFile::read(path);
    EXPECT_TRUE(cube.has_value()) << path;
    return cube.value_or(CubeTestFile{});
  }
  // Looks at one folder level only. stem() strips just the last extension, so "DJI OSMO Pocket 4
  // D-Log to Rec.709.cube" keeps its "Rec.709".
  static std::set<std::string> cubeNamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".cube") names.insert(entry.path().stem().string());
    return names;
  }

  // Owned by the suite: allocated in SetUpTestSuite, deleted in TearDownTestSuite.
  static inline fs::path* root_ = nullptr;
  static inline std::size_t count_ = 0;
};

TEST_F(GeneratedResources, EveryFileIsAWellFormedCubeOfSize33InRange) {
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(*root_)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    ASSERT_EQ(entry.path().extension(), ".cube") << entry.path();  // no stray temporaries
    const CubeTestFile cube = readCube(entry.path());
    EXPECT_EQ(cube.size, 33) << entry.path();
    EXPECT_EQ(cube.malformedLines, 0) << entry.path();
    EXPECT_EQ(cube.entries.size(), 33u * 33u * 33u) << entry.path();
    // 33 cubed is 35937 entries of three values, so the fatal check stops at the first bad one
    // instead of flooding the log. A NaN fails it too.
    for (const Vec3& v : cube.entries)
      for (double c : v) ASSERT_TRUE(c >= 0.0 && c <= 1.0) << entry.path();
  }
  EXPECT_EQ(files, count_);
}

TEST_F(GeneratedResources, ConversionsLieAtTheTopLevelUnderTheirExactNames) {
  const std::set<std::string> top = cubeNamesIn(*root_);
  for (const CameraConversion& c : cameraConversions())
    EXPECT_TRUE(top.contains(std::string(c.resourceName))) << c.resourceName;
  // Together with the loop above this rules out extra files; looks are not counted, as they lie in
  // subfolders.
  EXPECT_EQ(top.size(), cameraConversions().size());
}

TEST_F(GeneratedResources, WrittenSonyCubesShowPublishedGreyAtTheRenderedGreyLevel) {
  struct Case {
    const char* file;
    double code10;
  };
  const double expected = DisplayRendering::render(0.18);
  for (const Case& c : {Case{"Sony S-Log3 Cine to Rec709", 420.0},
                        Case{"Sony S-Log2 to Rec709", 347.0}}) {
    const CubeTestFile cube = readCube(*root_ / (std::string(c.file) + ".cube"));
    const double s = sonySignalFromCode10(c.code10);
    for (double v : cube.lookup({s, s, s})) EXPECT_NEAR(v, expected, 0.01 * expected) << c.file;
  }
}

TEST_F(GeneratedResources, WrittenTablesMatchTheMathsOffTheLattice) {
  for (const CameraConversion& c : cameraConversions()) {
    const CubeTestFile cube = readCube(*root_ / (std::string(c.resourceName) + ".cube"));
    // Off-lattice, gently coloured points in the exposed range (clear of the
    // gamut clip), where a wrong table order (red not fastest) would show.
    for (const Vec3& p : {Vec3{0.46, 0.42, 0.38}, Vec3{0.38, 0.42, 0.46}, Vec3{0.52, 0.47, 0.44}}) {
      const Vec3 exact = c.toDisplay(p);
      // Red 0.46 scales to 0.46 * 32 = 14.72, so lookup blends lattice planes 14 and 15 with
      // weights 0.28 and 0.72. The 0.02 tolerance leaves room for the curve's bend between them.
      const Vec3 table = cube.lookup(p);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(table[k], exact[k], 0.02) << c.resourceName;
    }
  }
}

TEST_F(GeneratedResources, LookFoldersCarryTheLoadersNamesAndUniqueLooks) {
  const std::set<std::string> expectedFolders{"My Presets", "Cinematic", "Social", "Clean",
                                              "Daily",      "Essentials", "Movies", "Dark"};
  std::set<std::string> folders;
  std::set<std::string> lookNames;
  std::size_t looks = 0;
  for (const auto& entry : fs::directory_iterator(*root_)) {
    if (!entry.is_directory()) continue;
    folders.insert(entry.path().filename().string());
    const std::set<std::string> names = cubeNamesIn(entry.path());
    EXPECT_GE(names.size(), 3u) << entry.path();
    EXPECT_LE(names.size(), 6u) << entry.path();
    looks += names.size();
    lookNames.insert(names.begin(), names.end());
  }
  EXPECT_EQ(folders, expectedFolders);
  // Projects and presets refer to a look by name alone.
  EXPECT_EQ(lookNames.size(), looks);
  // The sum counts a name once per folder and the set once overall: two folders of four looks
  // sharing one name would give 8 against 7.
  const std::set<std::string> cinematic = cubeNamesIn(*root_ / "Cinematic");
  for (const char* preferred : {"Cinematic", "Mirage", "Cine Green", "October"})
    EXPECT_TRUE(cinematic.contains(preferred)) << preferred;
}

}  // namespace
}  // namespace tw::lutgen
