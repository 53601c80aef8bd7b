#include "UI/Core/KeychainWrapper.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"

#include <mutex>

namespace tw {

namespace {

// One lock for every wrapper: the keychain is shared by the whole process and
// its items are read and written rarely.
std::mutex& keychainMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string> storedText(KeychainStorage& keychain, std::string_view key) {
    auto stored = keychain.string(key);
    return stored ? *stored : std::nullopt;
}

} // namespace

KeychainWrapper::KeychainWrapper(std::string key, std::shared_ptr<KeychainStorage> keychain)
    : key_(std::move(key)), keychain_(std::move(keychain)) {}

std::string KeychainWrapper::value() const {
    std::lock_guard lock(keychainMutex());
    if (auto text = storedText(*keychain_, key_)) return *text;
    (void)keychain_->set(dependency<UUIDKey>()().uuidString(), key_);
    return storedText(*keychain_, key_).value_or(std::string());
}

void KeychainWrapper::setValue(std::string_view text) const {
    if (text.empty()) return;
    std::lock_guard lock(keychainMutex());
    if (storedText(*keychain_, key_) == text) return;
    (void)keychain_->set(text, key_);
}

} // namespace tw
