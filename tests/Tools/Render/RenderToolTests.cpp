/*
 * Tests grade rendering from both ends: the tintwell-render program as a separate process, and
 * GradeDocument::parse called directly. The RenderTool tests write a PNG and a grade.json into a
 * temporary folder, run the program through runRenderTool, and judge its exit code, its printed
 * text and the decoded output picture. The GradeDocument tests feed JSON text to the parser and
 * check the resulting fields or the error message. TINTWELL_TEST_BIN_DIR must name the folder that
 * holds the program.
 */
#include "GradeDocument/GradeDocument.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace tw;

struct RunResult {
    // Stays -1 when the pipe could not be opened or the command did not exit normally, so neither
    // can pass for success.
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs the command through the shell, which is why path arguments go through quoted(). popen
// captures standard output alone, so 2>&1 is needed to bring error messages into the same text.
RunResult runRenderTool(const std::string& arguments) {
    const char* binDir = std::getenv("TINTWELL_TEST_BIN_DIR");
    EXPECT_NE(binDir, nullptr);
    const std::string command = std::string(binDir) + "/tintwell-render " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    // fgets takes at most 255 characters at a time; longer lines arrive in pieces and are joined
    // by appending. Reading to the end before pclose keeps the program from writing into a closed
    // pipe.
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe)) result.output += chunk.data();
    // pclose returns a wait status, not the exit code itself, so it has to be unpacked with the W
    // macros.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes make the shell take spaces and other special characters literally; the path itself
// must hold no single quote.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A cube of size 2 that swaps red and blue: easy to predict at every lattice corner.
void writeSwapCube(const std::filesystem::path& path) {
    // Red varies fastest, as the .cube order requires. The second entry belongs to input (1, 0, 0)
    // and is written as "0 0 1", so pure red comes out as pure blue.
    std::string text = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) text += std::to_string(b) + " " + std::to_string(g) + " " + std::to_string(r) + "\n";
    test::writeTextFile(path, text);
}

TEST(RenderTool, RendersAGradeAndReportsTheRenderTime) {
    test::TemporaryDirectory dir;
    PixelBuffer input(4, 2);
    for (int x = 0; x < 4; ++x) {
        // The two rows differ so that a picture written upside down would fail as well: pixel (0,
        // 0) would then be yellow instead of blue.
        float* top = input.pixel(x, 0);
        top[0] = 1, top[1] = 0, top[2] = 0, top[3] = 1; // red
        float* bottom = input.pixel(x, 1);
        bottom[0] = 0, bottom[1] = 1, bottom[2] = 1, bottom[3] = 1; // cyan
    }
    ASSERT_TRUE(writePNG(dir / "in.png", input).has_value());
    writeSwapCube(dir / "swap.cube");
    // The look is given as a file path here, and intensity 100 applies the swap undiluted. The
    // path goes into the JSON unescaped, so it must hold no quote or backslash.
    test::writeTextFile(dir / "grade.json",
                        R"({"look": ")" + (dir / "swap.cube").string() + R"(", "intensity": 100, "baseLog": "Regular", "edits": []})");

    const auto run = runRenderTool("--grade " + quoted(dir / "grade.json") + " --in " + quoted(dir / "in.png") +
                                   " --out " + quoted(dir / "out.16.png") + " --repeat 3");
    // Fatal, because without a successful run there is no output worth decoding; the program's own
    // text is shown as the reason.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("render_ms="), std::string::npos) << run.output;

    auto decoded = decodeImage(dir / "out.16.png");
    ASSERT_TRUE(decoded.has_value());
    const float* red = decoded->pixels.pixel(0, 0);
    const float* cyan = decoded->pixels.pixel(0, 1);
    EXPECT_NEAR(red[0], 0, 1e-3);
    EXPECT_NEAR(red[2], 1, 1e-3); // red became blue
    EXPECT_NEAR(cyan[0], 1, 1e-3);
    EXPECT_NEAR(cyan[2], 0, 1e-3); // cyan became yellow
}

TEST(RenderTool, RendersTheWholeChainWithCropAndAdjustments) {
    test::TemporaryDirectory dir;
    // A uniform grey keeps its value wherever the crop and turn move it, so the size checks and
    // the brightness check do not disturb each other.
    PixelBuffer input(8, 4);
    for (std::size_t i = 0; i < input.rgba.size(); i += 4) {
        input.rgba[i] = input.rgba[i + 1] = input.rgba[i + 2] = 0.18f;
        input.rgba[i + 3] = 1;
    }
    ASSERT_TRUE(writePNG(dir / "in.png", input).has_value());
    // A quarter turn swaps the sides; exposure +50 (0.9 EV) brightens the grey.
    test::writeTextFile(dir / "grade.json", R"({
      "edits": [{"optionRawValue": "Exposure", "intensity": 50, "glow": 0, "threshold": 0, "roughness": 0,
                 "size": 0, "direction": 0}],
      "crop": {"version": 1, "crop": {"quarterTurns": 1, "flipH": false, "flipV": false, "tilt": 0,
               "rect": [[0, 0], [1, 1]], "aspect": "free", "isAspectSwapped": false, "showsGuides": false}}
    })");
    const auto run = runRenderTool("--grade " + quoted(dir / "grade.json") + " --in " + quoted(dir / "in.png") +
                                   " --out " + quoted(dir / "out.16.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto decoded = decodeImage(dir / "out.16.png");
    ASSERT_TRUE(decoded.has_value());
    // The 8 by 4 input must come out as 4 by 8.
    EXPECT_EQ(decoded->pixels.width, 4);
    EXPECT_EQ(decoded->pixels.height, 8);
    // Samples the middle of the picture, away from the borders. The expected value is 0.18 *
    // 2^0.9, about 0.336.
    EXPECT_NEAR(decoded->pixels.pixel(2, 4)[1], 0.18f * std::exp2(0.9f), 0.01f);
}

TEST(RenderTool, RefusesBadInputWithAReason) {
    test::TemporaryDirectory dir;
    PixelBuffer input(2, 2);
    ASSERT_TRUE(writePNG(dir / "in.png", input).has_value());
    test::writeTextFile(dir / "bad.cube", "TITLE \"no size\"\n0 0 0\n");
    struct Case {
        std::string grade;
        std::string output;
        std::string expected;
    };
    // The input picture stays the same throughout, so each refusal comes from the grade or the
    // output name. The last case pairs a valid empty grade with a bad name. The edits case has two
    // of an edit's seven keys, and the message must give the index and the first absent key.
    const Case cases[] = {
        {R"({"look": ")" + (dir / "bad.cube").string() + R"("})", "out.png", "LUT_3D_SIZE"},
        {R"({"baseLog": "apple log"})", "out.png", "unknown baseLog"},
        {R"({"edits": [{"optionRawValue": "Hightlights", "intensity": 5}]})", "out.png", R"("edits": [0]: missing key "glow")"},
        {R"({"crop": {"crop": {}}})", "out.png", R"("crop": missing key "version")"},
        {R"([1, 2])", "out.png", "JSON object"},
        {R"({})", "out.bmp", "output name"},
    };
    for (const auto& c : cases) {
        test::writeTextFile(dir / "grade.json", c.grade);
        const auto run = runRenderTool("--grade " + quoted(dir / "grade.json") + " --in " + quoted(dir / "in.png") +
                                       " --out " + quoted(dir / c.output));
        // Non-fatal checks let the remaining cases run after one fails. The exit code alone would
        // not show that the program failed for the intended reason, so the text is searched too.
        EXPECT_NE(run.exitCode, 0) << c.grade;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.grade << " -> " << run.output;
    }
}

TEST(GradeDocument, ReadsTheEmbeddedDocumentsWithTheAppsCodecs) {
    const auto grade = GradeDocument::parse(R"({
        "look": "Portra", "intensity": 40,
        "edits": [{"optionRawValue": "Temperature", "intensity": 50, "glow": 0, "threshold": 0, "roughness": 0,
                   "size": 0, "direction": 0},
                  {"optionRawValue": "Sparkle", "intensity": 1, "glow": 0, "threshold": 0, "roughness": 0,
                   "size": 0, "direction": 0}],
        "curves": {"channels": [{"channel": "Red", "points": [{"x": 0, "y": 0.1}, {"x": 1, "y": 0.9}]}]},
        "hsl": {"bands": [{"band": "Aqua", "hue": 10, "saturation": -5, "luminance": 0}]},
        "colorWheels": {"version": 1, "bands": [{"band": "shadows", "hue": 200, "strength": 30, "luminance": 0}]},
        "crop": {"version": 1, "crop": {"quarterTurns": 1, "aspect": "square"}},
        "masks": {"version": 1, "masks": [{"id": "00000000-0000-0000-0000-000000000001",
                                           "source": {"shape": {"_0": {"centre": [0.5, 0.5], "halfSize": [0.2, 0.2],
                                                                       "rotation": 0, "shape": 1}}},
                                           "adjustments": {"exposure": 20, "temperatureScale": 2}}]}
    })");
    ASSERT_TRUE(grade.has_value()) << grade.error();
    EXPECT_EQ(grade->look, "Portra");
    EXPECT_EQ(grade->intensity, 40);
    // A legacy temperature is re-mapped and an unknown tool dropped, as in a stored project.
    ASSERT_EQ(grade->edits.size(), 1u);
    EXPECT_DOUBLE_EQ(grade->edits[0].intensity, 20.2);
    // The size is asserted first, because the next line reads point 1.
    ASSERT_EQ(grade->curves.at(CurveChannel::red).size(), 2u);
    EXPECT_EQ(grade->curves.at(CurveChannel::red)[1].y, 0.9);
    // The document names only the red channel, yet blue has two points: channels left out are
    // filled in.
    EXPECT_EQ(grade->curves.at(CurveChannel::blue).size(), 2u);
    EXPECT_EQ(grade->hsl.bands.at(HSLBand::aqua).saturation, -5);
    EXPECT_EQ(grade->colorWheels.shadows.strength, 30);
    // This crop leaves out keys such as tilt and rect and still parses, whereas a missing version
    // is an error in the refusal test above.
    EXPECT_EQ(grade->crop.quarterTurns, 1);
    EXPECT_EQ(grade->crop.aspect, CropAspect::square);
    ASSERT_EQ(grade->masks.size(), 1u);
    EXPECT_EQ(grade->masks[0].adjustments.exposure, 20);
    // The stored shape number 1 must read as the radial shape.
    EXPECT_EQ(grade->masks[0].geometry()->shape, MaskShape::radial);
}

// The tests above rely on this when their grades leave out most keys: what is absent must not
// change the picture or cause an error.
TEST(GradeDocument, AbsentDocumentsGiveTheNeutralGrade) {
    const auto grade = GradeDocument::parse("{}");
    ASSERT_TRUE(grade.has_value()) << grade.error();
    EXPECT_TRUE(grade->edits.empty());
    EXPECT_TRUE(curvePointsByChannelEqual(grade->curves, defaultCurves()));
    EXPECT_EQ(grade->hsl, HSLAdjustments::neutral());
    EXPECT_EQ(grade->colorWheels, ColorWheelsAdjustments::neutral());
    EXPECT_EQ(grade->crop, CropState::identity());
    EXPECT_TRUE(grade->masks.empty());
}

TEST(GradeDocument, NamesTheKeyOfABadValue) {
    // Messages run from the outer key inwards. In the masks case the first "masks" is the grade's
    // key, the second is the array inside that document, and [0] is the element, counted from
    // zero.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"look": 5})", R"("look": expected a string)"},
        {R"({"intensity": "full"})", R"("intensity": expected a number)"},
        {R"({"hsl": {"bands": [{"band": "Red", "hue": 1, "saturation": 2}]}})", R"("hsl": "bands": [0]: missing key "luminance")"},
        {R"({"colorWheels": {"bands": []}})", R"("colorWheels": missing key "version")"},
        {R"({"curves": []})", R"("curves": expected an object)"},
        {R"({"masks": {"version": 1, "masks": [{"id": "x"}]}})", R"("masks": "masks": [0]: "id": "x" is not a UUID)"},
        {R"({"edits": {}})", R"("edits": expected an array)"},
        {"{", "not JSON"},
    };
    for (const auto& [text, expected] : cases) {
        const auto grade = GradeDocument::parse(text);
        // Must be fatal: error() may be read only when parsing failed.
        ASSERT_FALSE(grade.has_value()) << text;
        EXPECT_NE(grade.error().find(expected), std::string::npos) << text << " -> " << grade.error();
    }
}

} // namespace
