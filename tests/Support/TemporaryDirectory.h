#pragma once

#include <filesystem>
#include <string_view>

namespace tw::test {

// A fresh, empty folder under $TMPDIR (or /tmp), removed with everything in
// it when the object goes away.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(std::string_view prefix = "tintwell-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

} // namespace tw::test
