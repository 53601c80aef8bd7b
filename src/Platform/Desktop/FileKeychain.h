#pragma once

#include "Platform/Desktop/KeychainStorage.h"

#include <filesystem>
#include <mutex>

namespace tw {

// The keyring of last resort: one JSON object of key -> text in a file that only
// the user can read (0600, in a 0700 folder). The texts are not encrypted, so it
// is meant for identifiers, never for passwords. A file that is not a JSON object
// reads as a failure and is moved aside to "<name>.corrupt" by the next write
// rather than silently overwritten.
class FileKeychain final : public KeychainStorage {
public:
    explicit FileKeychain(std::filesystem::path file);

    std::expected<std::optional<std::string>, KeychainError> string(std::string_view key) override;
    std::expected<void, KeychainError> set(std::string_view value, std::string_view key) override;
    std::expected<void, KeychainError> remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

} // namespace tw
