#pragma once

#include <cstdint>
#include <string>

namespace tw {

// A byte count in decimal units: "N MB" (whole megabytes, truncated) below
// 1000 MB, else "X.Y GB". Negative counts read as 0 MB.
std::string exportSizeText(std::int64_t bytes);

} // namespace tw
