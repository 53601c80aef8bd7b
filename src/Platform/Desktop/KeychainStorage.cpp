#include "Platform/Desktop/KeychainStorage.h"

namespace tw {

std::string_view description(KeychainError error) {
    switch (error) {
    case KeychainError::unavailable: return "No keyring is available";
    case KeychainError::accessDenied: return "Access to the keyring was denied";
    case KeychainError::failed: return "The keyring could not be read or written";
    }
    return "The keyring could not be read or written";
}

} // namespace tw
