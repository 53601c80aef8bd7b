/*
 * Provides the files that rendering tests work on: a temporary folder that cleans up after itself,
 * helpers to write and read text, and generators for .cube tables. A test usually builds the table
 * text from a colour map and writes it below the folder, where the code under test can load it.
 */
#pragma once

#include "Rendering/CubeData.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace tw::testing {

// A fresh folder under the system temp folder, removed with the fixture.
class TempFolder {
public:
    TempFolder() {
        // The counter separates folders made within one process, and the random number separates
        // processes running at the same time.
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tw-rendering-" + std::to_string(random()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Passing an error code keeps a failed removal from throwing out of the destructor, which
        // would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as written on each platform, and an existing file is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

using ColorMap = std::function<std::array<float, 3>(float r, float g, float b)>;

inline std::array<float, 3> identityMap(float r, float g, float b) { return {r, g, b}; }

// A .cube file of size n whose entries are map(lattice point), red fastest.
inline std::string cubeText(int n, const ColorMap& map = identityMap, const std::string& title = "fixture") {
    std::ostringstream out;
    // Nine significant digits are enough for a float to survive being written and read back.
    out.precision(9);
    out << "TITLE \"" << title << "\"\nLUT_3D_SIZE " << n << "\n";
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                // Lattice points run from 0 to 1 inclusive, so size 3 gives 0, 0.5 and 1. The size
                // must be at least 2, as 1 would divide zero by zero.
                const float d = static_cast<float>(n - 1);
                const auto v = map(static_cast<float>(r) / d, static_cast<float>(g) / d, static_cast<float>(b) / d);
                out << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
            }
        }
    }
    return out.str();
}

// A size-2 cube whose every entry is one constant colour: tells files apart by content.
inline std::string constantCube(float value) {
    return cubeText(2, [value](float, float, float) { return std::array<float, 3>{value, value, value}; });
}

} // namespace tw::testing
