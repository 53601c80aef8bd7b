#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// What every fuzz target shares: the input as bytes or text, a scratch folder
// for readers that take a file, and the check that turns a broken promise of
// a reader into a crash the engine (or the replay driver) reports.
namespace tw::fuzz {

using Input = std::span<const std::uint8_t>;

inline std::string_view text(Input input) { return {reinterpret_cast<const char*>(input.data()), input.size()}; }

// A folder of this process's own, removed when it ends; each target names its
// files inside it and overwrites them on every input.
const std::filesystem::path& scratchFolder();
// Writes `bytes` to `name` in the scratch folder and gives its path.
std::filesystem::path writeScratchFile(std::string_view name, Input bytes);

[[noreturn]] void broken(const char* promise, const char* file, int line);

} // namespace tw::fuzz

// A reader's promise that must hold for every input it accepted.
#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) ::tw::fuzz::broken(#condition, __FILE__, __LINE__);                       \
    } while (false)
