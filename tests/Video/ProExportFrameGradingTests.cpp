#include "Video/ProExportFrameGrading.h"

#include "Video/CompositionPixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace tw {
namespace {

// A coded frame with ramps in every channel, so each code of the output depends
// on its own pixel.
MediaPixelBuffer rampFrame(MediaPixelFormat format, const ColorTagSet& tags) {
    PixelBuffer linear(310, 96);
    for (int y = 0; y < linear.height; ++y)
        for (int x = 0; x < linear.width; ++x) {
            float* p = linear.pixel(x, y);
            p[0] = static_cast<float>(x) / 310.0f, p[1] = static_cast<float>(y) / 96.0f, p[2] = 0.5f * p[0] * p[1], p[3] = 1;
        }
    return *encodeFromWorkingSpace(linear, format, tags);
}

// Takes rows and keeps nothing: whether a render goes by rows at all.
class DiscardingSink final : public RowSink {
public:
    explicit DiscardingSink(ImageSize size) : size_(size) {}
    ImageSize size() const override { return size_; }
    void writeRows(int, int, const FloatRows&) override {}

private:
    ImageSize size_;
};

struct GradeCase {
    const char* name;
    std::vector<EditCollection> edits;
    bool byRows;
};

// The export's transform gives the codes of the whole-frame path (decode,
// grade, code), whether its grade goes band by band or needs whole frames.
TEST(ProExportFrameGrading, GradedFramesMatchTheWholeFramePathByRowsOrNot) {
    const GradeCase cases[] = {
        {"per-pixel adjustments",
         {EditCollection{EditOption::exposure, 30}, EditCollection{EditOption::contrast, 20},
          EditCollection{EditOption::saturation, 15}, EditCollection{EditOption::vignette, 40}},
         true},
        {"sharpening reads neighbours", {EditCollection{EditOption::exposure, 30}, EditCollection{EditOption::sharpen, 60}}, false},
    };
    const ColorTagSet tags{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false};
    const MediaTime time = MediaTime::make(3, 30);
    for (const GradeCase& c : cases)
        for (const MediaPixelFormat format : {MediaPixelFormat::yuv420p, MediaPixelFormat::yuv422p10}) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(int(format)));
            VideoGrade grade;
            grade.edits = c.edits;
            const auto renderer = std::make_shared<const GradedFrameRenderer>(
                GradedFrameRenderer::Input{GradedFrameRenderer::sharedLoader(), grade, nullptr, 30, false, false, {}},
                GradedFrameRenderer::Budget::fullSize);
            const MediaPixelBuffer source = rampFrame(format, tags);
            DiscardingSink sink({source.width, source.height});
            EXPECT_EQ(renderer->renderRows(*workingSpaceRows(source), time, sink), c.byRows);

            const auto graded = makeGradedFrameTransform(renderer, tags, format)(source, time);
            ASSERT_TRUE(graded.has_value());
            const auto expected =
                encodeFromWorkingSpace(renderer->renderPixels(*decodeToWorkingSpace(source), time), format, tags);
            EXPECT_EQ(graded->colorTags, tags);
            for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(graded->planes[p], expected->planes[p]) << "plane " << p;

            // A spent frame handed back is taken by either path and coded over
            // whole: none of its old bytes show.
            auto frames = std::make_shared<MediaFramePool>();
            MediaPixelBuffer spent = MediaPixelBuffer::make(format, source.width, source.height);
            for (auto& plane : spent.planes) std::fill(plane.begin(), plane.end(), std::uint8_t{0xA5});
            frames->recycle(std::move(spent));
            const auto reused = makeGradedFrameTransform(renderer, tags, format, frames)(source, time);
            ASSERT_TRUE(reused.has_value());
            EXPECT_EQ(frames->idleCount(), 0u);
            for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(reused->planes[p], expected->planes[p]) << "plane " << p;
        }
}

} // namespace
} // namespace tw
