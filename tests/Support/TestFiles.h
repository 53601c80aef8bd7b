#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw::test {

// Writes text to a file, creating its folders; fails the test on error.
void writeTextFile(const std::filesystem::path& path, std::string_view text);
// The whole file as text; an empty string when it cannot be read.
std::string readTextFile(const std::filesystem::path& path);

} // namespace tw::test
