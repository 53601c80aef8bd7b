#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace tw {

// How the program's large writes reach an open file: an import's copy and an
// export's movie. The system's write(2) in a run; a run whose disk should fill
// or refuse is given another, so every layer above sees the errno it would.
struct FileWrites {
    // Writes every byte or returns the errno that stopped it; 0 once all are written.
    std::function<int(int fd, std::span<const std::byte> bytes)> writeAll;

    // write(2) until done, through interruptions.
    static FileWrites system();
};

} // namespace tw
