#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class KeychainError {
    unavailable,  // no keyring answered (no session bus, no secret service, no application object)
    accessDenied, // the user or the keyring refused
    failed,       // anything else: an unreadable store, a failed write
};

std::string_view description(KeychainError error);

// Small secrets kept for the user, one text per key. The phone's "readable while
// unlocked" class is what a desktop login keyring gives every item, so writes
// take no accessibility argument. Implementations are safe to call from several
// threads; a sequence of calls is not atomic as a whole.
class KeychainStorage {
public:
    virtual ~KeychainStorage() = default;

    // The text under key; no value when nothing is stored there.
    virtual std::expected<std::optional<std::string>, KeychainError> string(std::string_view key) = 0;
    virtual std::expected<void, KeychainError> set(std::string_view value, std::string_view key) = 0;
    // Removing a key that holds nothing succeeds.
    virtual std::expected<void, KeychainError> remove(std::string_view key) = 0;
};

} // namespace tw
