#pragma once

#include "Platform/Foundation/FileWrites.h"

#include <string_view>

namespace tw {

// The `fileWrites` dependency: the system's writes, unless the composition root
// was given others.
struct FileWritesKey {
    using Value = FileWrites;
    static constexpr std::string_view name = "fileWrites";
    static Value liveValue() { return FileWrites::system(); }
    static Value testValue() { return FileWrites::system(); }
};

} // namespace tw
