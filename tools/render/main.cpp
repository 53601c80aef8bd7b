// tintwell-render --grade GRADE.json --in INPUT --out OUTPUT [--repeat N]
//
// Renders an image file through a grade and writes PNG (16-bit when the name ends
// in ".16.png"), TIFF or JPEG. Prints the render time of the graph alone, decoding
// and encoding excluded, as "render_ms=<median over N>": building the graph and
// rendering it from the decoded still, kept as half floats as the photo exports
// keep theirs (converted once, before the first render), into halves when the
// working format rounds the last node to them (floats otherwise), as the photo
// exports render theirs.

#include "GradeDocument/GradeDocument.h"
#include "Platform/Image/HalfPixelRows.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Rendering/CubeParser.h"
#include "Rendering/LutLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tw;

struct Arguments {
    std::filesystem::path grade;
    std::filesystem::path input;
    std::filesystem::path output;
    int repeat = 1;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "tintwell-render: " << message << "\n";
    std::exit(1);
}

Arguments parseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) fail("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--grade") args.grade = value;
        else if (flag == "--in") args.input = value;
        else if (flag == "--out") args.output = value;
        else if (flag == "--repeat") {
            try {
                args.repeat = std::stoi(value);
            } catch (const std::exception&) {
                fail("--repeat takes a whole number");
            }
            if (args.repeat < 1) fail("--repeat takes a number of at least 1");
        } else fail("unknown option " + flag);
    }
    if (args.grade.empty() || args.input.empty() || args.output.empty())
        fail("usage: tintwell-render --grade GRADE.json --in INPUT --out OUTPUT [--repeat N]");
    return args;
}

bool namesAFile(const std::string& look) {
    return look.find('/') != std::string::npos || std::filesystem::path(look).extension() == ".cube";
}

// The look of the grade: a .cube file, or a look of the library by name.
std::optional<FilterData> findLook(const std::string& look) {
    if (look.empty()) return std::nullopt;
    if (namesAFile(look)) {
        auto cube = parseCube(look);
        if (!cube) fail(cube.error().message());
        return LutLoader::makeFilterData(*cube);
    }
    for (const auto& [directory, filters] : LutLoader::libraryFilters())
        for (const auto& filter : filters)
            if (filter.name == look) return filter;
    fail("no look named \"" + look + "\" in the library");
}

// The library is read from the bundle's LUT files without the disk cache, so the
// tool never touches the app's own Caches folder.
void prepareLibraryIfNeeded(const GradeDocument& grade) {
    if (grade.baseLog == CurrentBaseLog::regular && (grade.look.empty() || namesAFile(grade.look))) return;
    auto environment = LutLibraryEnvironment::live();
    environment.cachesDirectory.clear();
    LutLoader::prepareLibrary(/*forceRebuild*/ true, environment);
}

// The whole render chain in the callers' order. The still is rendered at full
// size, as an export renders it (no preview pixel budget).
Image buildGraph(const LutLoader& loader, const Image& source, const GradeDocument& grade,
                 const std::optional<FilterData>& look) {
    const CroppedFrame cropped = LutLoader::applyCrop(grade.crop, source, grade.masks, kCroppedImagePixelBudget,
                                                      /*unlimited*/ true);
    Image image = loader.applyExposureComp(cropped.image, grade.edits, grade.baseLog);
    image = loader.applyLUT(image, grade.edits, grade.baseLog);
    image = LutLoader::applyCoreImageLUT(image, look, grade.intensity);
    image = loader.applyBasicAdjustments(image, grade.edits);
    if (!cropped.masks.empty()) image = LutLoader::applyMasks(image, cropped.masks);
    image = loader.applyHalation(image, grade.edits);
    return loader
        .applyFinishingPass(image, grade.edits, grade.hsl, grade.curves, /*linear*/ false, grade.colorWheels,
                            /*frameIndex*/ 0, /*still*/ true)
        .value_or(image);
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <typename Pixels>
void write(const std::filesystem::path& path, const Pixels& pixels, bool hasAlpha) {
    std::string name = path.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::expected<void, ImageIOErrorInfo> written;
    if (endsWith(name, ".16.png")) written = writePNG(path, pixels, {.bitsPerChannel = 16, .includeAlpha = hasAlpha});
    else if (endsWith(name, ".png")) written = writePNG(path, pixels, {.bitsPerChannel = 8, .includeAlpha = hasAlpha});
    else if (endsWith(name, ".tif") || endsWith(name, ".tiff"))
        written = writeTIFF(path, pixels, {.bitsPerChannel = 16, .includeAlpha = hasAlpha});
    else if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) written = writeJPEG(path, pixels, {.quality = 0.95});
    else fail("the output name must end in .png, .16.png, .tif, .tiff, .jpg or .jpeg");
    if (!written) fail(written.error().message);
}

} // namespace

int main(int argc, char** argv) {
    const Arguments args = parseArguments(argc, argv);
    auto grade = GradeDocument::read(args.grade);
    if (!grade) fail(grade.error());
    auto decoded = decodeImage(args.input);
    if (!decoded) fail(decoded.error().message);

    prepareLibraryIfNeeded(*grade);
    const auto look = findLook(grade->look);

    LutLoader loader;
    const auto context = loader.sharedContext();
    // The still kept as half floats, as the photo exports keep their full-size decode.
    const Image source = Image::fromRows(std::make_shared<const HalfPixelRows>(decoded->pixels), !decoded->hasAlpha);
    decoded->pixels = PixelBuffer();
    // The crop decides the output size; the graph knows it before rendering.
    const ImageSize outputSize = buildGraph(loader, source, *grade, look).size();
    // Written once before the first render, as every later render finds it.
    HalfPixelBuffer halves = HalfPixelBuffer::unfilled(outputSize.width, outputSize.height);
    std::fill(halves.rgba.begin(), halves.rgba.end(), std::uint16_t{0});
    PixelBuffer floats;
    bool asHalves = true;

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(args.repeat));
    for (int i = 0; i < args.repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Image graded = buildGraph(loader, source, *grade, look);
        if (asHalves && !context->renderHalves(graded, halves)) {
            asHalves = false;
            halves = HalfPixelBuffer();
            floats = PixelBuffer(outputSize.width, outputSize.height);
        }
        if (!asHalves) context->render(graded, floats);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;

    if (asHalves) write(args.output, halves, decoded->hasAlpha);
    else write(args.output, floats, decoded->hasAlpha);
    std::printf("render_ms=%.3f\n", median);
    return 0;
}
