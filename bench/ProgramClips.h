#pragma once

// The clips the whole-program benchmarks hand the program, each made once by
// a process of its own and kept between runs beside their photos.
#include "ClipFactory.h"
#include "ProgramRun.h"

#include <filesystem>
#include <string>

namespace tw::bench {

// A 4K clip of five seconds as a camera writes it: 8-bit H.264 as most
// cameras and phones write it, or 10-bit HEVC as log footage comes (its
// decoder keeps more and larger pictures).
inline std::filesystem::path clip4K(bool tenBitHEVC) {
    const std::filesystem::path file = benchFolder() / "clips" / (tenBitHEVC ? "CLIP_4K_HEVC10.mov" : "CLIP_4K.mov");
    std::filesystem::create_directories(file.parent_path());
    test::ClipSpec recipe = test::shakyClip(3840, 2160, 150);
    recipe.audio = true;
    if (tenBitHEVC) {
        recipe.codec = VideoCodec::hevc;
        recipe.bitDepth = 10;
    }
    return test::clipWrittenOnceInChild(file, recipe);
}

// A 4K clip of about a second, one of its own for each `index`.
inline std::filesystem::path shortClip4K(int index) {
    const std::filesystem::path file = benchFolder() / "clips" / ("CLIP_4K_SHORT_" + std::to_string(index) + ".mov");
    std::filesystem::create_directories(file.parent_path());
    return test::clipWrittenOnceInChild(file, test::shakyClip(3840, 2160, 30 + index));
}

} // namespace tw::bench
