#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tw::test {
namespace {

class WriterFailure : public MediaTest {};

// The movie's writes fail part-way with the system's errno: the writer says
// which of the causes a user can act on it was, and leaves no partial movie.
TEST_F(WriterFailure, AWriteThatFailsIsNamedByItsErrnoAndLeavesNoFile) {
    const std::vector<std::pair<int, MediaErrorCode>> cases{
        {ENOSPC, MediaErrorCode::outOfSpace},  {EDQUOT, MediaErrorCode::outOfSpace},
        {EACCES, MediaErrorCode::notWritable}, {EPERM, MediaErrorCode::notWritable},
        {EROFS, MediaErrorCode::notWritable},  {EIO, MediaErrorCode::writeFailed},
    };
    for (const bool fastStart : {false, true}) {
        for (const auto& [error, code] : cases) {
            SCOPED_TRACE(std::string(std::strerror(error)) + (fastStart ? ", fast start" : ""));
            ClipSpec recipe;
            recipe.frameCount = 30;
            recipe.fastStart = fastStart;
            int writes = 0;
            const FileWrites system = FileWrites::system();
            recipe.writes.writeAll = [&, error = error](int fd, std::span<const std::byte> bytes) {
                return ++writes > 1 ? error : system.writeAll(fd, bytes);
            };
            const auto path = file("full.mov");
            const auto written = writeClip(path, recipe);
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().code, code) << written.error().description();
            EXPECT_GT(writes, 1) << "the failure came after a first write";
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

TEST_F(WriterFailure, AMovieWrittenThroughTheProgramsWritesReadsBackWhole) {
    ClipSpec recipe;
    recipe.frameCount = 30;
    recipe.fastStart = true;
    std::size_t bytes = 0;
    const FileWrites system = FileWrites::system();
    recipe.writes.writeAll = [&](int fd, std::span<const std::byte> data) {
        bytes += data.size();
        return system.writeAll(fd, data);
    };
    const auto path = file("whole.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    // Fast start writes the movie twice: once as it is made, once moved behind its index.
    EXPECT_GE(bytes, std::filesystem::file_size(path)) << "every byte of the movie went through them";
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset) << asset.error().description();
    EXPECT_NEAR(asset->duration().seconds(), 1.0, 0.05);
}

} // namespace
} // namespace tw::test
