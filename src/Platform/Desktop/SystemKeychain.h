#pragma once

#include "Platform/Desktop/KeychainStorage.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tw {

// The desktop keyring (Secret Service or KWallet, through QtKeychain), items
// filed under `service`. Each call runs the keyring job to completion on the
// calling thread; it needs the application object and reports `unavailable`
// without one, when no keyring answers, or when the keyring does not answer in
// time. Call it from the GUI thread: the keyring client is bound to the thread
// that first uses it.
std::shared_ptr<KeychainStorage> makeDesktopKeyring(std::string service);

// The process's keychain: the desktop keyring under the bundle identifier, with
// a user-only file in Application Support (Keychain/Keychain.json) behind it.
std::shared_ptr<KeychainStorage> systemKeychain();

// Where systemKeychain() keeps its fallback file.
std::filesystem::path fallbackKeychainFile();

} // namespace tw
