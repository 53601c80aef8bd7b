#pragma once

#include "Platform/Desktop/KeychainStorage.h"
#include "UI/Core/KeychainWrapper.h"

#include <memory>
#include <string>
#include <string_view>

namespace tw {

// The anonymous installation: a random identifier made on first use and kept in
// the keychain under "userIdKey", so it survives restarts. Support mails carry it.
class User {
public:
    static constexpr std::string_view userIdKey = "userIdKey";

    // Makes the identifier now when the keychain has none.
    explicit User(std::shared_ptr<KeychainStorage> keychain);

    // Over the system keychain, made once on first use.
    static User& shared();

    std::string userID() const { return userID_.value(); }
    void setUserID(std::string_view id) const { userID_.setValue(id); }
    const KeychainWrapper& userIDWrapper() const { return userID_; }

private:
    KeychainWrapper userID_;
};

} // namespace tw
