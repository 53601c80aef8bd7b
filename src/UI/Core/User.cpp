/*
 * Reads the identifier once at construction and drops the result, because that read is what
 * generates a missing one.
 */
#include "UI/Core/User.h"

#include "Platform/Desktop/SystemKeychain.h"

namespace tw {

User::User(std::shared_ptr<KeychainStorage> keychain) : userID_(std::string(userIdKey), std::move(keychain)) {
    (void)userID_.value();
}

User& User::shared() {
    static User user(systemKeychain());
    return user;
}

} // namespace tw
