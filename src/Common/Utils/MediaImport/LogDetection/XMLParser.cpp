#include "Common/Utils/MediaImport/LogDetection/XMLParser.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

void XMLParserDelegate::didStartElement(std::string_view, const XMLAttributes&) {}
void XMLParserDelegate::didEndElement(std::string_view) {}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

void appendUTF8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isXMLChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

class Reader {
public:
    Reader(std::string_view document, XMLParserDelegate& delegate) : doc_(document), delegate_(delegate) {}

    bool document() {
        if (doc_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        if (!misc(true)) return false;
        if (!element()) return false;
        return misc(false) && pos_ == doc_.size();
    }

private:
    std::string_view doc_;
    XMLParserDelegate& delegate_;
    std::size_t pos_ = 0;

    bool atEnd() const { return pos_ >= doc_.size(); }
    bool startsWith(std::string_view s) const { return doc_.substr(pos_).starts_with(s); }
    void skipSpace() {
        while (!atEnd() && isSpace(doc_[pos_])) ++pos_;
    }
    // Moves past the next `terminator`; false when the document ends first.
    bool skipPast(std::string_view terminator) {
        const auto at = doc_.find(terminator, pos_);
        if (at == std::string_view::npos) return false;
        pos_ = at + terminator.size();
        return true;
    }

    std::optional<std::string_view> name() {
        const std::size_t start = pos_;
        if (atEnd() || !isNameStart(doc_[pos_])) return std::nullopt;
        while (!atEnd() && isNameChar(doc_[pos_])) ++pos_;
        return doc_.substr(start, pos_ - start);
    }

    // Comments, processing instructions, white space and, before the root, a
    // document type declaration without an internal subset.
    bool misc(bool beforeRoot) {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else if (beforeRoot && startsWith("<!DOCTYPE")) {
                const auto close = doc_.find('>', pos_);
                if (close == std::string_view::npos || doc_.substr(pos_, close - pos_).find('[') != std::string_view::npos)
                    return false;
                pos_ = close + 1;
                beforeRoot = false;
            } else {
                return true;
            }
        }
    }

    bool comment() {
        pos_ += 4;
        const auto close = doc_.find("--", pos_);
        if (close == std::string_view::npos || !doc_.substr(close).starts_with("-->")) return false;
        pos_ = close + 3;
        return true;
    }

    // One reference after its '&': a character reference or one of the five predefined entities.
    bool reference(std::string& out) {
        const auto semicolon = doc_.find(';', pos_);
        if (semicolon == std::string_view::npos) return false;
        const std::string_view ref = doc_.substr(pos_, semicolon - pos_);
        pos_ = semicolon + 1;
        if (ref.starts_with('#')) {
            const bool hex = ref.size() > 1 && ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t c = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), c, hex ? 16 : 10);
            if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || !isXMLChar(c))
                return false;
            appendUTF8(out, c);
            return true;
        }
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else return false;
        return true;
    }

    bool attributeValue(std::string& value) {
        if (atEnd() || (doc_[pos_] != '"' && doc_[pos_] != '\'')) return false;
        const char quote = doc_[pos_++];
        while (!atEnd() && doc_[pos_] != quote) {
            const char c = doc_[pos_++];
            if (c == '<') return false;
            if (c == '&') {
                if (!reference(value)) return false;
            } else {
                value += isSpace(c) ? ' ' : c;
            }
        }
        if (atEnd()) return false;
        ++pos_;
        return true;
    }

    bool attributes(XMLAttributes& attributes) {
        for (;;) {
            const std::size_t before = pos_;
            skipSpace();
            if (atEnd()) return false;
            if (doc_[pos_] == '>' || doc_[pos_] == '/') return true;
            if (pos_ == before) return false;  // attributes are separated by white space
            const auto key = name();
            if (!key) return false;
            skipSpace();
            if (atEnd() || doc_[pos_] != '=') return false;
            ++pos_;
            skipSpace();
            std::string value;
            if (!attributeValue(value)) return false;
            if (!attributes.emplace(std::string(*key), std::move(value)).second) return false;
        }
    }

    // Character data between tags: only its references are checked.
    bool text() {
        while (!atEnd() && doc_[pos_] != '<') {
            if (doc_[pos_++] == '&') {
                std::string ignored;
                if (!reference(ignored)) return false;
            }
        }
        return true;
    }

    bool element() {
        std::vector<std::string_view> open;
        do {
            if (!startsWith("<")) return false;
            ++pos_;
            const auto tag = name();
            if (!tag) return false;
            XMLAttributes attrs;
            if (!this->attributes(attrs)) return false;
            const bool empty = doc_[pos_] == '/';
            if (empty && !(startsWith("/>"))) return false;
            pos_ += empty ? 2 : 1;
            delegate_.didStartElement(*tag, attrs);
            if (empty) {
                delegate_.didEndElement(*tag);
            } else {
                if (open.size() == XMLParser::maximumDepth) return false;
                open.push_back(*tag);
            }
            if (!open.empty() && !content(open)) return false;
        } while (!open.empty());
        return true;
    }

    // Reads the content of the innermost open element up to the next start
    // tag (returned to the caller) or through end tags that close elements.
    bool content(std::vector<std::string_view>& open) {
        while (!open.empty()) {
            if (!text()) return false;
            if (atEnd()) return false;
            if (startsWith("</")) {
                pos_ += 2;
                const auto tag = name();
                skipSpace();
                if (!tag || *tag != open.back() || !startsWith(">")) return false;
                ++pos_;
                open.pop_back();
                delegate_.didEndElement(*tag);
            } else if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<![CDATA[")) {
                if (!skipPast("]]>")) return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else if (startsWith("<!")) {
                return false;
            } else {
                return true;  // a child's start tag
            }
        }
        return true;
    }
};

} // namespace

bool XMLParser::parse(std::string_view document, XMLParserDelegate& delegate) {
    return Reader(document, delegate).document();
}

} // namespace tw
