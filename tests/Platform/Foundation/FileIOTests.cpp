#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    test::TemporaryDirectory dir;
    const fs::path file = dir / "batches.json";
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("old")));
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("new contents")));
    EXPECT_EQ(*readTextFile(file), "new contents");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"batches.json"});
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Sets a file-size limit for the process (and ignores the signal that goes
// with it), so a write fails part-way even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(AtomicWrite, AFailedWriteKeepsTheOldFileAndSaysSo) {
    test::TemporaryDirectory dir;
    const fs::path file = dir / "presets.json";
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("precious")));
    std::expected<void, FileError> result;
    {
        FileSizeLimit limit(1024);
        result = writeFileAtomically(file, std::string(64 * 1024, 'x'));
    }
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find(file.string()), std::string::npos) << result.error().message;
    EXPECT_EQ(*readTextFile(file), "precious");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"presets.json"});
}

TEST(AtomicWrite, AnUnwritableFolderIsReportedWithThePath) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    test::TemporaryDirectory dir;
    const fs::path file = dir / "locked" / "store.json";
    test::writeTextFile(file, "precious");
    ::chmod((dir / "locked").c_str(), 0500);
    const auto result = writeFileAtomically(file, std::string_view("new"));
    ::chmod((dir / "locked").c_str(), 0700);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, FileErrorCode::permissionDenied);
    EXPECT_EQ(result.error().path, file);
    EXPECT_EQ(*readTextFile(file), "precious");
}

TEST(AtomicWrite, MissingFolderAndDirectoryTargetsFail) {
    test::TemporaryDirectory dir;
    const auto missing = writeFileAtomically(dir / "nope" / "a.json", std::string_view("x"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, FileErrorCode::notFound);
    EXPECT_EQ(missing.error().message.rfind("Could not write \"" + (dir / "nope" / "a.json").string() + "\": ", 0), 0u);

    fs::create_directories(dir / "folder" / "child");
    EXPECT_FALSE(writeFileAtomically(dir / "folder", std::string_view("x")));
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "child"));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"folder"});
}

TEST(ReadFile, ReadsBytesAndReportsMissingFiles) {
    test::TemporaryDirectory dir;
    const Bytes bytes = {0, 1, 2, 255};
    ASSERT_TRUE(writeFileAtomically(dir / "b.bin", bytes));
    EXPECT_EQ(*readFile(dir / "b.bin"), bytes);
    const auto missing = readFile(dir / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, FileErrorCode::notFound);
    EXPECT_EQ(readFile(dir.path()).error().code, FileErrorCode::isDirectory);
}

TEST(CreateDirectories, CreatesParentsAndRefusesAFileInTheWay) {
    test::TemporaryDirectory dir;
    EXPECT_TRUE(createDirectories(dir / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(createDirectories(dir / "a"));
    test::writeTextFile(dir / "file", "x");
    const auto blocked = createDirectories(dir / "file");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().code, FileErrorCode::notADirectory);
}

TEST(BareFileName, AcceptsOnlyPlainNames) {
    struct Case {
        std::string name;
        bool bare;
    };
    const std::vector<Case> cases = {
        {"preview_1.jpg", true}, {"Warm.cube", true},  {".hidden", true},      {"..x", true},
        {"", false},             {".", false},         {"..", false},          {"../a.jpg", false},
        {"a/b.jpg", false},      {"/etc/passwd", false}, {"a\\b.jpg", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isBareFileName(c.name), c.bare) << c.name;

    const auto ok = resolveBareFileName("/docs", "a.jpg");
    EXPECT_EQ(*ok, fs::path("/docs/a.jpg"));
    const auto bad = resolveBareFileName("/docs", "../a.jpg");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, FileErrorCode::invalidFileName);
    EXPECT_NE(bad.error().message.find("\"../a.jpg\" is not a bare file name"), std::string::npos);
}

} // namespace
} // namespace tw
