#include "Platform/Desktop/FallbackKeychain.h"

namespace tw {

FallbackKeychain::FallbackKeychain(std::shared_ptr<KeychainStorage> primary, std::shared_ptr<KeychainStorage> fallback)
    : primary_(std::move(primary)), fallback_(std::move(fallback)) {}

std::expected<std::optional<std::string>, KeychainError> FallbackKeychain::string(std::string_view key) {
    auto stored = primary_->string(key);
    if (stored && *stored) return stored;
    auto kept = fallback_->string(key);
    if (kept && *kept) return kept;
    // Nothing anywhere: report the keyring's own answer.
    return stored ? stored : kept;
}

std::expected<void, KeychainError> FallbackKeychain::set(std::string_view value, std::string_view key) {
    if (primary_->set(value, key)) {
        (void)fallback_->remove(key);
        return {};
    }
    return fallback_->set(value, key);
}

std::expected<void, KeychainError> FallbackKeychain::remove(std::string_view key) {
    auto fromPrimary = primary_->remove(key);
    auto fromFallback = fallback_->remove(key);
    // An unavailable keyring holds nothing to remove.
    if (!fromPrimary && fromPrimary.error() != KeychainError::unavailable) return fromPrimary;
    return fromFallback;
}

} // namespace tw
