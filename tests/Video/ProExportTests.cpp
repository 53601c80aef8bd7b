/*
 * Exports small generated clips through exportPro and reopens the result to check frames, audio,
 * timecode, tags and metadata, or checks the error and what is left in the folder. Each generated
 * frame carries its index in its pixels, so a dropped, repeated or reordered frame shows up after
 * decoding. Failures, cancellation and timing are brought about through ProExportEnvironment,
 * whose callbacks stand around the append, the grade, the disk writes, the free space query and
 * the encoder's acceptance of settings. Those callbacks capture locals of the test by reference,
 * which works because run() returns only when the export has ended.
 */
#include "ClipFactory.h"
#include "FastEncoders.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ColorTags.h"
#include "Platform/Media/MediaReader.h"
#include "Video/CompositionPixelTransfer.h"
#include "Video/ExportStorageFault.h"
#include "Video/ProExport.h"
#include "Video/ProExportMetadata.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

namespace tw {
namespace {

constexpr double kCreation = 1'714'557'600; // 2024-05-01T10:00:00Z

ColorTagSet bt709Tags() {
    return {std::string(ColorPrimaries::ITU_R_709_2), std::string(TransferFunction::ITU_R_709_2),
            std::string(YCbCrMatrix::ITU_R_709_2), false};
}

// The timecode starts at 1000 so that a trimmed export shows its offset: starting at frame 30
// gives 1030. The date string is the same instant as kCreation, and the two must be changed
// together.
test::ClipSpec clipSpec(MediaTime firstFrameTime = MediaTime::zero) {
    test::ClipSpec recipe;
    recipe.width = 128;
    recipe.height = 72;
    recipe.frameCount = 60;
    recipe.audio = true;
    recipe.timecodeFrame = 1000;
    recipe.colorTags = bt709Tags();
    recipe.firstFrameTime = firstFrameTime;
    recipe.metadata = {{"mdta", std::string(MetadataKey::quickTimeCreationDate), "2024-05-01T10:00:00Z", "creationDate"}};
    return recipe;
}

ProExportRequest request(ProExportCodec codec, std::optional<TrimRange> trim) {
    ProExportRequest r;
    r.settings.codec = codec;
    r.settings.resolution = VideoQuality::original;
    r.trim = trim;
    return r;
}

// The indices are read from the decoded pixels, not counted, so they tell which source frames
// arrived and in what order.
struct Decoded {
    std::vector<int> indices;
    MediaTime firstTime = MediaTime::invalid;
};

Decoded decodeAll(const Asset& asset) {
    Decoded decoded;
    auto reader = MediaReader::make(asset);
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID, {});
    (*reader)->startReading();
    while (auto frame = (*output)->copyNextFrame()) {
        if (!decoded.firstTime.isValid()) decoded.firstTime = frame->presentationTime;
        decoded.indices.push_back(test::readFrameIndex(frame->pixels));
    }
    return decoded;
}

// Reads the first timecode sample as a big-endian 32-bit frame number: the bytes 00 00 04 06 give
// 4 * 256 + 6 = 1030. A missing track, a missing sample and one shorter than four bytes all give
// nullopt, which compares unequal to any expected counter.
std::optional<std::int32_t> timecodeCounter(const Asset& asset) {
    auto tracks = asset.tracks(MediaType::timecode);
    if (tracks.empty()) return std::nullopt;
    auto reader = MediaReader::make(asset);
    auto output = (*reader)->addPassThroughOutput(tracks.front().trackID);
    (*reader)->startReading();
    auto sample = (*output)->copyNextSample();
    if (!sample || sample->data.size() < 4) return std::nullopt;
    const auto& d = sample->data;
    // The bytes are widened to unsigned before shifting, so a high first byte does not shift into
    // the sign bit of an int.
    return static_cast<std::int32_t>(std::uint32_t(d[0]) << 24 | std::uint32_t(d[1]) << 16 | std::uint32_t(d[2]) << 8 |
                                     d[3]);
}

// Returns the first item with this key; later duplicates are ignored.
std::optional<std::string> metadataValue(const Asset& asset, std::string_view commonKey) {
    for (const MetadataItem& item : asset.metadata())
        if (item.commonKey == commonKey) return item.value;
    return std::nullopt;
}

class ProExportTest : public test::MediaTest {
protected:
    Asset makeClip(const test::ClipSpec& recipe, const std::string& name = "source.mov") {
        // A file that already exists under this name is reused whatever the recipe says. Two
        // recipes in one test therefore need two names, as with source.mov and offset.mov.
        if (!std::filesystem::exists(file(name))) {
            auto written = test::writeClip(file(name), recipe);
            EXPECT_TRUE(written) << (written ? "" : written.error().description());
        }
        return *Asset::open(file(name));
    }

    std::expected<void, ProExportFailure> run(const Asset& source, const ProExportRequest& r,
                                              const ProExportEnvironment& environment = test::fastEncoders(),
                                              std::shared_ptr<ProExportHandle> handle = nullptr) {
        // A caller passes a handle only when it wants to cancel; otherwise the export gets one of
        // its own. Reports are appended to the member, so a test that runs several exports has to
        // clear it in between.
        if (!handle) handle = std::make_shared<ProExportHandle>();
        return exportPro(GradedFrameRenderer::sharedLoader(), source, output(), r, handle,
                         [this](float f) { reports.push_back(f); }, environment);
    }

    std::filesystem::path output() const { return file("out.mov"); }

    // Only the source (and what a test put there itself) is left in the folder.
    std::vector<std::string> strayFiles() const {
        // out.mov is listed as well: a successful export leaves exactly that name, and a failed
        // one leaves an empty list unless the test put a file there first. A leftover temporary
        // file would appear under its own name. Directory order is unspecified, so compare against
        // no more than one name.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(output().parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name != "source.mov" && name != "offset.mov") names.push_back(name);
        }
        return names;
    }

    std::vector<float> reports;
};

// Both indices are inclusive. The timecode is 1000 plus firstIndex, and dateShift is in seconds.
struct TrimCase {
    const char* name;
    MediaTime firstFrameTime;
    std::optional<TrimRange> trim;
    int firstIndex;
    int lastIndex;
    std::int32_t timecode;
    double dateShift;
};

TEST_F(ProExportTest, ExportsEachCodecWithTrimAudioTimecodeTagsAndMetadata) {
    // The trim's end is exclusive: 1 s to 1.5 s at 30 fps covers frames 30 to 44. In the offset
    // clip, 1.5 s of clip time less the 0.5 s empty edit is 1 s into the frames, again frame 30,
    // and the end at 2.5 s falls after frame 59.
    const std::vector<TrimCase> cases = {
        {"trim 1 s to 1.5 s", MediaTime::zero, TrimRange{MediaTime::make(30, 30), MediaTime::make(45, 30)}, 30, 44,
         1030, 1},
        {"no trim", MediaTime::zero, std::nullopt, 0, 59, 1000, 0},
        // Frames start at 0.5 s behind an empty edit: a trim is in clip time.
        {"edit-list offset", MediaTime::make(1, 2), TrimRange{MediaTime::make(45, 30), MediaTime::make(75, 30)}, 30,
         59, 1030, 1},
        {"edit-list offset, no trim", MediaTime::make(1, 2), std::nullopt, 0, 59, 1000, 0},
    };
    for (ProExportCodec codec : allProExportCodecs) {
        for (const TrimCase& c : cases) {
            SCOPED_TRACE(std::string(rawValue(codec)) + ", " + c.name);
            // Without this, an export that wrote nothing could pass on the file of the previous
            // case.
            std::filesystem::remove(output());
            reports.clear();
            Asset source = makeClip(clipSpec(c.firstFrameTime), c.firstFrameTime == MediaTime::zero ? "source.mov"
                                                                                                     : "offset.mov");
            auto result = run(source, request(codec, c.trim));
            ASSERT_TRUE(result) << static_cast<int>(result.error().error.code) << " "
                                << (result.error().cause ? result.error().cause->description() : "");
            auto exported = Asset::open(output());
            ASSERT_TRUE(exported);
            const Decoded decoded = decodeAll(*exported);
            ASSERT_FALSE(decoded.indices.empty());
            EXPECT_EQ(decoded.indices.front(), c.firstIndex);
            EXPECT_EQ(decoded.indices.back(), c.lastIndex);
            // Both ends are counted, hence the 1: frames 30 to 44 are 15 frames, or half a second.
            const double frames = c.lastIndex - c.firstIndex + 1;
            EXPECT_NEAR(exported->duration().seconds(), frames / 30, 1.0 / 30);

            auto audio = exported->tracks(MediaType::audio);
            ASSERT_EQ(audio.size(), 1u);
            // The end of the track is compared, not its length, so audio that starts late or stops
            // early by more than a frame is noticed.
            EXPECT_NEAR(audio.front().timeRange.end().seconds(), frames / 30, 1.0 / 30) << "audio to the end";
            EXPECT_EQ(timecodeCounter(*exported), c.timecode);

            auto date = parseInternetDateTime(metadataValue(*exported, "creationDate").value_or(""));
            ASSERT_TRUE(date);
            // The creation date moves with the first exported frame. In the offset clip the shift
            // is 1 s and not 1.5 s, because the empty edit holds no recorded time.
            EXPECT_DOUBLE_EQ(*date, kCreation + c.dateShift);
            EXPECT_EQ(metadataValue(*exported, "software"), "Tintwell");

            const auto colour = loadVideoExportColorMetadata(*exported);
            EXPECT_EQ(colour.colorPrimaries, ColorPrimaries::ITU_R_709_2);
            EXPECT_EQ(colour.transferFunction, TransferFunction::ITU_R_709_2);
            EXPECT_EQ(colour.yCbCrMatrix, YCbCrMatrix::ITU_R_709_2);
            ASSERT_FALSE(reports.empty());
            EXPECT_FLOAT_EQ(reports.back(), 1.0f);
            EXPECT_EQ(strayFiles(), std::vector<std::string>{"out.mov"});
        }
    }
}

// A 4K 10-bit source's frames are large enough that the export holds fewer of
// them ahead of the encoder: every frame still arrives, once and in order.
TEST_F(ProExportTest, A4K10BitSourceExportsEveryFrameInOrder) {
    test::ClipSpec recipe;
    recipe.codec = VideoCodec::hevc;
    recipe.bitDepth = 10;
    recipe.width = 3840;
    recipe.height = 2160;
    recipe.frameCount = 12;
    recipe.colorTags = bt709Tags();
    Asset source = makeClip(recipe);
    auto result = run(source, request(ProExportCodec::hevc, std::nullopt));
    ASSERT_TRUE(result) << static_cast<int>(result.error().error.code);
    auto exported = Asset::open(output());
    ASSERT_TRUE(exported);
    std::vector<int> expected(12);
    // Comparing against the full list 0 to 11 catches a swapped or doubled frame that a comparison
    // of the first and last index would miss.
    for (int i = 0; i < 12; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(decodeAll(*exported).indices, expected);
    EXPECT_TRUE(loadVideoExportColorMetadata(*exported).is10Bit);
}

TEST_F(ProExportTest, CancellingStopsAfterTheInFlightFrameAndLeavesNoFile) {
    Asset source = makeClip(clipSpec());
    auto handle = std::make_shared<ProExportHandle>();
    std::atomic<int> appended{0};
    ProExportEnvironment environment = test::fastEncoders();
    environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
        // append is captured by copy because it is a parameter of the outer lambda and is gone
        // once that returns. The counter and the handle belong to the test and outlive the export,
        // so a reference is enough for them.
        return [&, append](const MediaPixelBuffer& pixels, const MediaTime& time) {
            // The cancel arrives from inside the fifth append, and that frame is still passed on
            // to the writer. The limit of 6 below leaves room for one further frame already on its
            // way.
            if (++appended == 5) handle->cancel();
            return append(pixels, time);
        };
    };
    auto result = run(source, request(ProExportCodec::h264, std::nullopt), environment, handle);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().error.code, ProExportError::Code::cancelled);
    EXPECT_LE(appended, 6);
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(ProExportTest, ACancelBeforeTheStartWritesNothing) {
    Asset source = makeClip(clipSpec());
    auto handle = std::make_shared<ProExportHandle>();
    // The handle is cancelled before exportPro sees it, so the export has to look at its state at
    // the start and not merely react to a later call.
    handle->cancel();
    std::atomic<int> appended{0};
    ProExportEnvironment environment = test::fastEncoders();
    environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
        return [&, append](const MediaPixelBuffer& p, const MediaTime& t) { return ++appended, append(p, t); };
    };
    auto result = run(source, request(ProExportCodec::hevc, std::nullopt), environment, handle);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().error.code, ProExportError::Code::cancelled);
    EXPECT_EQ(appended, 0);
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(ProExportTest, AWriterFailureFailsAndKeepsTheFileThatWasThere) {
    Asset source = makeClip(clipSpec());
    // A file from an earlier export stands at the destination. Its content is compared at the end,
    // since the name alone would not tell it from a partly written movie.
    std::ofstream(output()) << "earlier export";
    ProExportEnvironment environment = test::fastEncoders();
    environment.wrapVideoAppend = [](ProExportVideoAppend append) {
        auto count = std::make_shared<int>(0);
        // Three frames go through, and the fourth is refused without reaching the real append,
        // because && stops at the false comparison. The count sits behind a shared pointer so that
        // copies of the callback share it and the lambda need not be mutable.
        return [=](const MediaPixelBuffer& p, const MediaTime& t) { return ++*count < 4 && append(p, t); };
    };
    auto result = run(source, request(ProExportCodec::proRes, std::nullopt), environment);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().error.code, ProExportError::Code::writerFailed);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{"out.mov"});
    std::ifstream in(output());
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "earlier export");
}

// The disk fills while the movie is written, or its folder turns read-only:
// the failure names that cause, so the user is not told the clip is damaged,
// and the file that was there stays.
TEST_F(ProExportTest, AWriteRefusedByTheDiskIsAStorageFailureAndKeepsTheFileThatWasThere) {
    Asset source = makeClip(clipSpec());
    // Each errno value must come out as its own storage fault. EIO says nothing about space or
    // permission and maps to none, yet the error code is writerFailed in all three cases.
    const std::vector<std::pair<int, ExportStorageFault>> cases{{ENOSPC, ExportStorageFault::noSpace},
                                                                {EROFS, ExportStorageFault::notWritable},
                                                                {EIO, ExportStorageFault::none}};
    for (const auto& [error, fault] : cases) {
        SCOPED_TRACE(std::strerror(error));
        std::ofstream(output()) << "earlier export";
        ProExportEnvironment environment = test::fastEncoders();
        // The writer's first attempt to store bytes already gets the error, so nothing reaches the
        // file. The init capture copies the value out of the structured binding.
        environment.writes.writeAll = [error = error](int, std::span<const std::byte>) { return error; };
        auto result = run(source, request(ProExportCodec::h264, std::nullopt), environment);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().error.code, ProExportError::Code::writerFailed);
        // A refused write does not say how much room is missing, so the shortfall is 0 even for
        // ENOSPC.
        EXPECT_EQ(storageFailure(result.error()), (ExportStorageFailure{fault, 0}));
        EXPECT_EQ(strayFiles(), std::vector<std::string>{"out.mov"});
    }
}

TEST_F(ProExportTest, AReleasedLoaderFailsRatherThanWritingBlankFrames) {
    Asset source = makeClip(clipSpec());
    auto loader = std::make_shared<const LutLoader>();
    std::weak_ptr<const LutLoader> weak = loader;
    // Dropping the only owner leaves a weak pointer that can no longer be locked, as if the loader
    // had gone away before the export began.
    loader.reset();
    auto result = exportPro(weak, source, output(), request(ProExportCodec::h264, std::nullopt),
                            std::make_shared<ProExportHandle>(), {}, test::fastEncoders());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().error.code, ProExportError::Code::loaderReleased);
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(ProExportTest, TooLittleFreeSpaceStopsBeforeWriting) {
    Asset source = makeClip(clipSpec());
    ProExportEnvironment environment = test::fastEncoders();
    std::filesystem::path measured;
    // Reports 1000 bytes free, less than this clip needs, and records which folder was asked
    // about. It has to be the destination's folder, since that is the volume the movie will fill.
    environment.freeDiskSpace = [&](const std::filesystem::path& folder) {
        measured = folder;
        return std::optional<std::int64_t>(1000);
    };
    auto result = run(source, request(ProExportCodec::hevc, std::nullopt), environment);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().error.code, ProExportError::Code::insufficientDiskSpace);
    EXPECT_EQ(result.error().error.freeBytes, 1000);
    EXPECT_GT(result.error().error.neededBytes, 1000);
    EXPECT_EQ(measured, output().parent_path());
    EXPECT_TRUE(strayFiles().empty());
    // What to free is known before anything is written.
    const ExportStorageFailure storage = storageFailure(result.error());
    EXPECT_EQ(storage.fault, ExportStorageFault::noSpace);
    // Here the need was estimated up front, so there is a real shortfall to show, unlike the 0
    // given when a write is refused midway.
    EXPECT_GT(storage.shortfallBytes, 0);
}

// A grade that passes frames through and counts them, for tests that watch
// how far grading runs ahead of the writer.
struct CountedGrades {
    // Guards count. A waiter must hold it while testing the count, or it could miss the
    // notification sent between its test and its wait.
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;

    // The returned callback owns a share of the counter, so the counter stays alive for as long as
    // the export keeps any copy of the callback.
    static ProExportFrameTransform transform(const std::shared_ptr<CountedGrades>& grades) {
        return [grades](const MediaPixelBuffer& pixels, const MediaTime&) {
            {
                std::lock_guard guard(grades->lock);
                ++grades->count;
            }
            // Notified after the inner scope has released the lock, so a woken waiter does not run
            // straight into a held mutex.
            grades->changed.notify_all();
            return std::optional(pixels);
        };
    }
};

// The grade overlaps the encoder: every frame but the last reaches the writer
// only once the frame after it has gone to the grade, so the encoder never
// waits on a grade that could have run while it worked. (Handing over every
// ready frame at once left the last of them with nothing graded behind it.)
TEST_F(ProExportTest, TheNextFrameIsGradedWhileTheWriterTakesOne) {
    const test::ClipSpec recipe = clipSpec();
    Asset source = makeClip(recipe);
    auto grades = std::make_shared<CountedGrades>();
    ProExportEnvironment environment = test::fastEncoders();
    environment.frameTransform = CountedGrades::transform(grades);
    int appended = 0;
    std::vector<int> aloneAtTheWriter; // frames appended while no later one was being graded
    environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
        return [&, append](const MediaPixelBuffer& pixels, const MediaTime& time) {
            ++appended;
            std::unique_lock guard(grades->lock);
            // One miss is enough to fail; the rest are not waited for.
            const bool waits = appended < recipe.frameCount && aloneAtTheWriter.empty();
            // When frame 1 is at the writer, count has to exceed 1, which means frame 2 has been
            // graded. The last frame has no successor and is exempt. The wait gives up the lock,
            // without which the grade could not raise the count.
            if (waits && !grades->changed.wait_for(guard, std::chrono::seconds(1), [&] { return grades->count > appended; }))
                aloneAtTheWriter.push_back(appended);
            // Released before the real append, which may take a while: the transform needs this
            // lock for every frame, and holding it would stall the very grading being measured.
            guard.unlock();
            return append(pixels, time);
        };
    };
    ASSERT_TRUE(run(source, request(ProExportCodec::h264, std::nullopt), environment));
    EXPECT_EQ(appended, recipe.frameCount);
    EXPECT_EQ(aloneAtTheWriter, std::vector<int>{});
}

// A frame-threaded encoder holds the writer's thread for a long time and then
// takes several frames at once: grading must keep going meanwhile, so those
// frames are ready when it asks. (Graded from the writer's thread, at most
// the few frames handed over before the hold were graded during it.)
TEST_F(ProExportTest, FramesAreGradedWhileTheWriterIsHeld) {
    test::ClipSpec recipe = clipSpec();
    // 1.5 bytes a pixel is the size of an 8-bit 4:2:0 frame, here 128 * 72 * 1.5 = 13824 bytes.
    // The depth is asked for rather than written as a number, so the test follows a change to it.
    const std::size_t ahead = proExportStageDepths(recipe.width * recipe.height * 1.5).gradedAhead;
    // Waiting in the hand-off, one graded and waiting for room, and the one held.
    const int gradedDuringTheHold = static_cast<int>(ahead) + 2;
    // Keeps at least ten frames in reserve, so that grading stops because the hand-off is full and
    // not because the clip has ended. If 8 frames were graded during the hold, max(60, 18) would
    // leave the clip at 60.
    recipe.frameCount = std::max(recipe.frameCount, gradedDuringTheHold + 10);
    Asset source = makeClip(recipe);
    auto grades = std::make_shared<CountedGrades>();
    ProExportEnvironment environment = test::fastEncoders();
    environment.frameTransform = CountedGrades::transform(grades);
    int gradedWhileHeld = 0;
    std::vector<MediaTime> times;
    environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
        return [&, append](const MediaPixelBuffer& pixels, const MediaTime& time) {
            // times is empty only for the first frame, so the writer is held once and later frames
            // pass straight through.
            if (times.empty()) {
                std::unique_lock guard(grades->lock);
                // The limit of two seconds turns a pipeline that does not grade ahead into a
                // failed comparison instead of a test that hangs.
                grades->changed.wait_for(guard, std::chrono::seconds(2),
                                         [&] { return grades->count >= gradedDuringTheHold; });
                // Held a little longer: no grade beyond the depth may start.
                grades->changed.wait_for(guard, std::chrono::milliseconds(50), [] { return false; });
                // Read while the lock is held, after the extra wait, so it includes any grade that
                // went beyond the depth.
                gradedWhileHeld = grades->count;
            }
            times.push_back(time);
            return append(pixels, time);
        };
    };
    ASSERT_TRUE(run(source, request(ProExportCodec::h264, std::nullopt), environment));
    // Equality checks both directions: a smaller number means grading stalled with the writer, a
    // larger one that more frames were kept in memory than the depth allows.
    EXPECT_EQ(gradedWhileHeld, gradedDuringTheHold);
    ASSERT_EQ(times.size(), static_cast<std::size_t>(recipe.frameCount));
    EXPECT_TRUE(std::ranges::is_sorted(times, [](const MediaTime& a, const MediaTime& b) { return a < b; }));
}

// A frame the export cannot decode or grade ends it: repeating the previous
// frame in its place would pass a damaged movie for a finished one.
TEST_F(ProExportTest, AFrameThatCannotBeGradedFailsTheExportAndLeavesNoFile) {
    Asset source = makeClip(clipSpec());
    ProExportEnvironment environment = test::fastEncoders();
    auto frames = std::make_shared<std::atomic<int>>(0);
    environment.frameTransform = [frames](const MediaPixelBuffer& pixels, const MediaTime&) {
        // The third frame yields no picture while the others pass through unchanged. The counter
        // is atomic and shared, so the count holds whichever thread runs the transform and however
        // often it is copied.
        return ++*frames == 3 ? std::nullopt : std::optional(pixels);
    };
    auto result = run(source, request(ProExportCodec::h264, std::nullopt), environment);
    ASSERT_FALSE(result);
    // A frame lost in the grade is reported under the same code as a refused append.
    EXPECT_EQ(result.error().error.code, ProExportError::Code::writerFailed);
    EXPECT_TRUE(strayFiles().empty());
}

// The first frame's working-space value of a background pixel, decoded
// under the tags the file carries.
float backgroundLevel(const Asset& asset) {
    // Gives NAN when no frame can be read or converted. NAN is not near anything, itself included,
    // so such a failure cannot pass the comparison between source and export.
    auto reader = MediaReader::make(asset);
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID,
                                            {MediaPixelFormat::yuv420p, 0, 0});
    (*reader)->startReading();
    auto frame = (*output)->copyNextFrame();
    if (!frame) return NAN;
    auto linear = decodeToWorkingSpace(frame->pixels);
    return linear ? linear->pixel(100, 60)[1] : NAN;
}

TEST_F(ProExportTest, AWriterRefusingTheSourceTagsGetsPixelsCodedForTheBT709Fallback) {
    test::ClipSpec recipe = clipSpec();
    // Only the transfer function differs from BT.709, so the fallback changes how the pixel values
    // are coded and leaves primaries and matrix alone.
    recipe.colorTags.transferFunction = std::string(TransferFunction::sRGB);
    Asset source = makeClip(recipe);
    ProExportEnvironment environment = test::fastEncoders();
    std::vector<std::string> asked;
    environment.acceptsVideoSettings = [&](const VideoEncoderSettings& s) {
        // Records each question in order: the source's own tags must be offered first, and BT.709
        // only after they were refused.
        asked.push_back(s.colorTags.transferFunction.value_or("none"));
        return s.colorTags.transferFunction == TransferFunction::ITU_R_709_2;
    };
    ASSERT_TRUE(run(source, request(ProExportCodec::h264, std::nullopt), environment));
    EXPECT_EQ(asked, (std::vector<std::string>{std::string(TransferFunction::sRGB),
                                               std::string(TransferFunction::ITU_R_709_2)}));
    auto exported = Asset::open(output());
    ASSERT_TRUE(exported);
    EXPECT_EQ(loadVideoExportColorMetadata(*exported).transferFunction, TransferFunction::ITU_R_709_2);
    // sRGB code 96 is 0.117 linear; the same code read as BT.709 would be 0.155.
    EXPECT_NEAR(backgroundLevel(*exported), backgroundLevel(source), 0.01f);
}

TEST_F(ProExportTest, AWriterRefusingEvenBT709FailsWithRejectedSettingsAndNoFile) {
    Asset source = makeClip(clipSpec());
    ProExportEnvironment environment = test::fastEncoders();
    int asked = 0;
    environment.acceptsVideoSettings = [&](const VideoEncoderSettings&) { return ++asked, false; };
    auto result = run(source, request(ProExportCodec::hevc, std::nullopt), environment);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().error.code, ProExportError::Code::writerRejectedSettings);
    // The clip is already tagged BT.709, yet two attempts are expected: the fallback is tried even
    // when its tags equal those just refused, and there is no third.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(strayFiles().empty());
}

} // namespace
} // namespace tw
