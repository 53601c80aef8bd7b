#pragma once

namespace tw {

// Why edits could not be written, as the person is told of it.
enum class EditsStoreFailure {
    diskFull,    // no room on the disk, or the store's size limit reached
    cannotWrite, // the store file or its folder is read-only, or the store is out of use
    ioError,     // any other failure to write
};

} // namespace tw
