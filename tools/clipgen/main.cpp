// tintwell-clipgen <resource folder>: writes the short looping clips the
// onboarding and the what's-new card play (OB1_processed.mp4 ... BatchDemo.mp4)
// into the folder. Each is a slow drift of a colour wash with a bright bar
// sweeping across once per loop, so the first and last frames meet without a
// jump; the pictures are fixed by their parameters, so every build makes the
// same clips.

#include "Platform/Media/MediaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>

namespace {

struct ClipRecipe {
    const char* name;
    int width;
    int height;
    double hue; // 0...1 around the colour wheel
};

constexpr ClipRecipe kClips[] = {
    {"OB1_processed", 480, 640, 0.05},      {"OB2_processed", 480, 640, 0.55},
    {"OB3_processed", 480, 640, 0.80},      {"WhatsNew_Stabilize", 640, 360, 0.60},
    {"BatchDemo", 480, 640, 0.12},
};
constexpr int kFrames = 60; // two seconds at 30 frames a second

std::uint8_t channel(double hue, double offset, double light) {
    const double wave = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (hue + offset));
    return static_cast<std::uint8_t>(std::clamp(light * (0.25 + 0.6 * wave), 0.0, 1.0) * 255);
}

tw::MediaPixelBuffer frame(const ClipRecipe& clip, int index) {
    auto pixels = tw::MediaPixelBuffer::make(tw::MediaPixelFormat::bgra8, clip.width, clip.height);
    const double phase = double(index) / kFrames; // one full turn per loop
    const double bar = phase * (clip.width + clip.width / 4.0) - clip.width / 8.0;
    for (int y = 0; y < clip.height; ++y) {
        std::uint8_t* row = pixels.row(0, y);
        for (int x = 0; x < clip.width; ++x) {
            const double drift = 0.08 * std::sin(2 * std::numbers::pi * (phase + double(x + y) / (clip.width + clip.height)));
            const double light = 0.55 + 0.45 * double(clip.height - y) / clip.height +
                                 (std::abs(x - bar) < clip.width / 16.0 ? 0.35 : 0.0);
            const double hue = clip.hue + drift;
            row[x * 4 + 2] = channel(hue, 0.0, light);
            row[x * 4 + 1] = channel(hue, 1.0 / 3, light);
            row[x * 4 + 0] = channel(hue, 2.0 / 3, light);
            row[x * 4 + 3] = 255;
        }
    }
    return pixels;
}

// The writer's own account of a failure, for the build log.
bool fail(const std::optional<tw::MediaError>& error) {
    if (error) std::fprintf(stderr, "tintwell-clipgen: %s\n", error->description().c_str());
    return false;
}

bool write(const std::filesystem::path& file, const ClipRecipe& clip) {
    auto made = tw::MediaWriter::make(file);
    if (!made) return fail(made.error());
    tw::MediaWriter& writer = **made;
    tw::VideoEncoderSettings video;
    video.codec = tw::VideoCodec::h264;
    video.width = clip.width;
    video.height = clip.height;
    video.frameDuration = tw::MediaTime::make(1, 30);
    video.averageBitRate = 2'000'000;
    video.preset = "medium";
    auto input = writer.addVideoInput(video);
    if (!input) return fail(input.error());
    if (!writer.startWriting()) return fail(writer.error());
    writer.startSession(tw::MediaTime::zero);
    for (int i = 0; i < kFrames; ++i)
        if (!(*input)->append(frame(clip, i), video.frameDuration * i)) return fail(writer.error());
    auto finished = writer.finishWriting();
    return finished ? true : fail(finished.error());
}

constexpr const char* kUsage = "usage: tintwell-clipgen <resource folder>\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // Asked for help, it answers rather than writing clips into a folder named "--help".
    if (const std::string_view argument = argv[1]; argument == "--help" || argument == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& clip : kClips) {
        const auto file = folder / (std::string(clip.name) + ".mp4");
        // Written beside and moved into place, so a failed run leaves no half clip.
        const auto partial = folder / (std::string(clip.name) + ".partial.mp4");
        if (!write(partial, clip)) {
            std::fprintf(stderr, "tintwell-clipgen: cannot write %s\n", file.c_str());
            std::filesystem::remove(partial, ec);
            return 1;
        }
        std::filesystem::rename(partial, file, ec);
        if (ec) {
            std::fprintf(stderr, "tintwell-clipgen: cannot move %s into place: %s\n", file.c_str(), ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
