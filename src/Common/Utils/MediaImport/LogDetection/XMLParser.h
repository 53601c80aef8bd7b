#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tw {

using XMLAttributes = std::map<std::string, std::string, std::less<>>;

// Receives the element events of an XMLParser; the default does nothing.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;
    // Names are as written (a prefix stays part of the name); attribute values
    // have their character and entity references resolved.
    virtual void didStartElement(std::string_view name, const XMLAttributes& attributes);
    virtual void didEndElement(std::string_view name);
};

// A small, strict, event-driven reader of XML 1.0 documents in UTF-8 (or
// ASCII): elements, attributes, text, comments, CDATA, processing
// instructions and a DOCTYPE without an internal subset. It reports start and
// end tags in document order and stops at the first well-formedness error;
// the events before it have been delivered. No entity is ever expanded but
// the five predefined ones and character references, and nesting is capped,
// so no input can make it allocate beyond its size or recurse.
class XMLParser {
public:
    static constexpr std::size_t maximumDepth = 256;

    // True when the whole document was well formed.
    static bool parse(std::string_view document, XMLParserDelegate& delegate);
};

} // namespace tw
