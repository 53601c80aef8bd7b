#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lutgen/LutMath/Colorimetry.h"

namespace tw::lutgen::testing {

// A strict reader for the generator's own output: every data line must hold
// exactly three numbers, so a malformed line fails the test instead of being
// absorbed as the program's lenient parser would.
struct CubeTestFile {
  int size = 0;
  std::vector<Vec3> entries;
  int malformedLines = 0;

  static std::optional<CubeTestFile> read(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    CubeTestFile cube;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#' || line.starts_with("TITLE")) continue;
      if (line.starts_with("LUT_3D_SIZE ")) {
        cube.size = std::stoi(line.substr(12));
        continue;
      }
      std::istringstream fields(line);
      Vec3 v{};
      std::string rest;
      if (!(fields >> v[0] >> v[1] >> v[2]) || (fields >> rest)) {
        ++cube.malformedLines;
        continue;
      }
      cube.entries.push_back(v);
    }
    return cube;
  }

  // Trilinear interpolation with red varying fastest, as the .cube order is.
  Vec3 lookup(const Vec3& p) const {
    const int n = size;
    int i0[3];
    double f[3];
    for (int c = 0; c < 3; ++c) {
      const double x = std::clamp(p[c], 0.0, 1.0) * (n - 1);
      i0[c] = std::min(static_cast<int>(x), n - 2);
      f[c] = x - i0[c];
    }
    Vec3 out{};
    for (int db = 0; db < 2; ++db)
      for (int dg = 0; dg < 2; ++dg)
        for (int dr = 0; dr < 2; ++dr) {
          const double w = (dr ? f[0] : 1 - f[0]) * (dg ? f[1] : 1 - f[1]) * (db ? f[2] : 1 - f[2]);
          const Vec3& v = entries[(i0[0] + dr) + n * ((i0[1] + dg) + n * (i0[2] + db))];
          for (int c = 0; c < 3; ++c) out[c] += w * v[c];
        }
    return out;
  }
};

}  // namespace tw::lutgen::testing
