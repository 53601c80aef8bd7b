/*
 * Compares the keys that the code looks up with the base string table, so a missing text fails a
 * test instead of reaching the screen. Keys come from two sources: a text scan of the source tree
 * for literal calls, and the enumerations whose keys are built at run time. Both sets are then
 * looked up in the parsed table.
 */
#include "Persistence/FileSystem/DirectoryName.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Rendering/BlurMode.h"
#include "Rendering/EditOption.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

std::set<std::string> baseTableKeys() {
    const auto text = test::readTextFile(test::builtResourceRoot() / "strings" / "Base" / "Localizable.json");
    const auto parsed = json::parse(text);
    std::set<std::string> keys;
    // A table that cannot be read is recorded as a failure and gives an empty set, so the test
    // goes on and also lists the keys it could not find.
    if (!parsed || !parsed->is_object()) {
        ADD_FAILURE() << "the base Localizable table is not a JSON object";
        return keys;
    }
    for (const auto& [key, value] : parsed->items()) {
        // An entry that is empty or not a string fails here, though its key still counts as
        // present below.
        EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << key;
        keys.insert(key);
    }
    return keys;
}

// Keys written out at the call: localized("some.key"...).
void addLiteralKeys(std::string_view text, std::set<std::string>& keys) {
    constexpr std::string_view call = "localized(";
    // Searching again from at + 1 moves past the current match, so the loop ends and several calls
    // on one line are found.
    for (auto at = text.find(call); at != std::string_view::npos; at = text.find(call, at + 1)) {
        // Blanks and newlines are skipped, so a call whose key sits on the next line is still
        // seen.
        auto open = text.find_first_not_of(" \t\n", at + call.size());
        // An argument that is not a literal cannot be resolved from the text; such keys have to be
        // supplied by tableKeys.
        if (open == std::string_view::npos || text[open] != '"') continue;
        const auto close = text.find('"', open + 1);
        if (close != std::string_view::npos) keys.emplace(text.substr(open + 1, close - open - 1));
    }
}

std::set<std::string> literalKeysInSources() {
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(TW_SOURCE_DIR)) {
        const auto ext = entry.path().extension();
        // Only regular files are read, so a directory with a matching suffix is passed over.
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        addLiteralKeys(test::readTextFile(entry.path()), keys);
    }
    return keys;
}

// Keys the code composes from its own tables.
std::set<std::string> tableKeys() {
    std::set<std::string> keys{"error.generic.title", "error.generic.message", "share.error.title",
                               "share.error.compress_failed", "share.error.orientation_failed",
                               "share.metadata.filtered_image"};
    // Looping over the full case lists means a new option, mode or directory is checked without
    // editing this test.
    for (EditOption option : allEditOptionCases()) keys.emplace(localizationKey(option));
    for (BlurMode mode : allBlurModes()) keys.emplace(localizationKey(mode));
    for (DirectoryName directory : allDirectoryNames()) keys.emplace(titleKey(directory));
    return keys;
}

TEST(LocalizableTableTest, EveryKeyTheCodeLooksUpHasAText) {
    const auto table = baseTableKeys();
    const auto literal = literalKeysInSources();
    // Guards the scan itself: if it found nothing, the loop below would pass with no literal key
    // checked.
    EXPECT_TRUE(literal.contains("edit.option.source_regular")) << "the source scan found no lookups";
    for (const auto& keys : {literal, tableKeys()})
        for (const auto& key : keys) EXPECT_TRUE(table.contains(key)) << "no text for \"" << key << "\"";
}

} // namespace
} // namespace tw
