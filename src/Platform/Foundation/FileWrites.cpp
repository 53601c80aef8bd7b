#include "Platform/Foundation/FileWrites.h"

#include <cerrno>

#include <unistd.h>

namespace tw {

FileWrites FileWrites::system() {
    return {.writeAll = [](int fd, std::span<const std::byte> bytes) {
        while (!bytes.empty()) {
            const ssize_t put = ::write(fd, bytes.data(), bytes.size());
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            // A write that takes nothing would loop for ever; the device is as good as full.
            if (put == 0) return ENOSPC;
            bytes = bytes.subspan(static_cast<std::size_t>(put));
        }
        return 0;
    }};
}

} // namespace tw
