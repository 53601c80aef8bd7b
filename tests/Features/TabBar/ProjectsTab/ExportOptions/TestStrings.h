#pragma once

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Json.h"
#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>

namespace tw::test {

// A resource root whose Localizable table gives each key its own text with the
// placeholders the app's table must take, so a test sees which arguments filled
// a text. Install it before the first lookup: the shared localizer binds once.
inline void installTestStrings(const Json& table) {
    static TemporaryDirectory root("tintwell-strings");
    const auto folder = root.path() / "strings" / "Base";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Localizable.json") << table.dump();
    Bundle::setMainResourceRootOverride(root.path());
}

} // namespace tw::test
