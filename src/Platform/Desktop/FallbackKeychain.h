#pragma once

#include "Platform/Desktop/KeychainStorage.h"

#include <memory>

namespace tw {

// The desktop keyring with a file behind it for sessions where no keyring
// answers. Reads ask the keyring first and the file when the keyring fails or
// lacks the key (an item written while the keyring was away stays readable);
// writes go to the keyring and, only when it fails, to the file. A successful
// keyring write drops the file's copy of that key so it cannot go stale.
class FallbackKeychain final : public KeychainStorage {
public:
    FallbackKeychain(std::shared_ptr<KeychainStorage> primary, std::shared_ptr<KeychainStorage> fallback);

    std::expected<std::optional<std::string>, KeychainError> string(std::string_view key) override;
    std::expected<void, KeychainError> set(std::string_view value, std::string_view key) override;
    std::expected<void, KeychainError> remove(std::string_view key) override;

private:
    std::shared_ptr<KeychainStorage> primary_;
    std::shared_ptr<KeychainStorage> fallback_;
};

} // namespace tw
