/*
 * Checks an entity's names and shape before they become a table and its columns, and looks up its
 * attributes. validate() puts the entity's name and each attribute's name through
 * isValidModelName() and returns a message for the first rule broken. The lookups scan the
 * attributes in order and answer null when nothing matches.
 */
#include "Platform/ModelStore/EntityDescription.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tw {

namespace {

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool hasPrefixIgnoringCase(std::string_view name, std::string_view prefix) {
    // std::equal is given no end for `name`, so a name shorter than the prefix must be turned away
    // before it is read past its end.
    if (name.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool isValidModelName(std::string_view name) {
    // The empty test comes first because front() on an empty view is undefined.
    if (name.empty() || name.size() > 64 || std::isdigit(static_cast<unsigned char>(name.front())))
        return false;
    if (hasPrefixIgnoringCase(name, "_pk") || hasPrefixIgnoringCase(name, "sqlite_"))
        return false;
    return std::all_of(name.begin(), name.end(), isNameCharacter);
}

// Matches case exactly, though validate() counts "Name" and "name" as duplicates. The pointer is
// into `attributes` and dangles once that vector reallocates.
const AttributeDescription* EntityDescription::attribute(std::string_view attributeName) const {
    const auto it = std::find_if(attributes.begin(), attributes.end(),
                                 [&](const AttributeDescription& a) { return a.name == attributeName; });
    return it == attributes.end() ? nullptr : &*it;
}

const AttributeDescription* EntityDescription::uniqueAttribute() const {
    const auto it = std::find_if(attributes.begin(), attributes.end(),
                                 [](const AttributeDescription& a) { return a.isUnique; });
    return it == attributes.end() ? nullptr : &*it;
}

std::expected<void, std::string> EntityDescription::validate() const {
    if (!isValidModelName(name))
        return std::unexpected("invalid entity name \"" + name + "\"");
    if (attributes.empty())
        return std::unexpected("entity \"" + name + "\" has no attributes");
    std::set<std::string> seen;
    int uniqueCount = 0;
    for (const auto& a : attributes) {
        if (!isValidModelName(a.name))
            return std::unexpected("invalid attribute name \"" + a.name + "\" in entity \"" + name + "\"");
        // Column names are case-insensitive in SQLite.
        std::string folded = a.name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // With "Name" already seen, "name" folds to the same key and insert reports false.
        if (!seen.insert(folded).second)
            return std::unexpected("duplicate attribute \"" + a.name + "\" in entity \"" + name + "\"");
        uniqueCount += a.isUnique ? 1 : 0;
    }
    if (uniqueCount > 1)
        return std::unexpected("entity \"" + name + "\" has more than one unique attribute");
    return {};
}

} // namespace tw
