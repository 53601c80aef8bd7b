#pragma once

#include "Platform/Desktop/KeychainStorage.h"

#include <memory>
#include <string>
#include <string_view>

namespace tw {

// Binds one keychain item, by key, to a text value that always exists: reading
// an absent item makes a new identifier (from the `uuid` dependency), stores it
// and returns what the keychain then holds. Reading and making happen under one
// process-wide lock, so callers racing on the first read all get the one
// identifier that was stored. Copies share the keychain; two wrappers are equal
// when their keys are.
class KeychainWrapper {
public:
    KeychainWrapper(std::string key, std::shared_ptr<KeychainStorage> keychain);

    const std::string& key() const { return key_; }

    // The stored text; the empty text when the keychain keeps failing.
    std::string value() const;
    // Stores text unless it is empty or already stored.
    void setValue(std::string_view text) const;

    friend bool operator==(const KeychainWrapper& a, const KeychainWrapper& b) { return a.key_ == b.key_; }

private:
    std::string key_;
    std::shared_ptr<KeychainStorage> keychain_;
};

} // namespace tw
