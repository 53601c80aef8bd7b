#include "FuzzSupport.h"

#include <fstream>
#include <unistd.h>

namespace tw::fuzz {

namespace {

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tintwell-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) broken("a scratch folder can be made", __FILE__, __LINE__);
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::filesystem::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

std::filesystem::path writeScratchFile(std::string_view name, Input bytes) {
    const std::filesystem::path file = scratchFolder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) broken("the scratch file can be written", __FILE__, __LINE__);
    return file;
}

void broken(const char* promise, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, promise);
    std::abort();
}

} // namespace tw::fuzz
