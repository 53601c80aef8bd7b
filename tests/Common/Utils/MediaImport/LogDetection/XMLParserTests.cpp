#include "Common/Utils/MediaImport/LogDetection/XMLParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

// Records the events as "<name a=v>" and "</name>".
class Recorder final : public XMLParserDelegate {
public:
    std::vector<std::string> events;
    void didStartElement(std::string_view name, const XMLAttributes& attributes) override {
        std::string e = "<" + std::string(name);
        for (const auto& [k, v] : attributes) e += " " + k + "=" + v;
        events.push_back(e + ">");
    }
    void didEndElement(std::string_view name) override { events.push_back("</" + std::string(name) + ">"); }
};

TEST(XMLParser, ReportsElementsAndAttributesInOrder) {
    const std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE root>\n<!-- c -->"
        "<root xmlns=\"urn:x\"><a k='1' j = \"two &amp; &#x33;&#52;&lt;\"/>text &gt; <![CDATA[<not/>]]>"
        "<ns:b>\n<?pi x?><!-- <c/> --></ns:b ></root>\n<!-- after -->";
    Recorder r;
    EXPECT_TRUE(XMLParser::parse(document, r));
    EXPECT_EQ(r.events, (std::vector<std::string>{"<root xmlns=urn:x>", "<a j=two & 34< k=1>", "</a>", "<ns:b>",
                                                  "</ns:b>", "</root>"}));
}

TEST(XMLParser, AttributeWhiteSpaceIsNormalised) {
    Recorder r;
    EXPECT_TRUE(XMLParser::parse("<a v=\"x\ty\nz\"/>", r));
    EXPECT_EQ(r.events.front(), "<a v=x y z>");
}

TEST(XMLParser, StopsAtTheFirstErrorKeepingEarlierEvents) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"mismatched end tag", "<a><b></a>", {"<a>", "<b>"}},
        {"unclosed root", "<a><b/>", {"<a>", "<b>", "</b>"}},
        {"unknown entity", "<a><b v='&nbsp;'/></a>", {"<a>"}},
        {"unknown entity in text", "<a>&copy;<b/></a>", {"<a>"}},
        {"bad character reference", "<a><b v='&#0;'/></a>", {"<a>"}},
        {"duplicate attribute", "<a><b v='1' v='2'/></a>", {"<a>"}},
        {"unquoted attribute", "<a><b v=1/></a>", {"<a>"}},
        {"attributes run together", "<a><b v='1'w='2'/></a>", {"<a>"}},
        {"< in an attribute", "<a><b v='<'/></a>", {"<a>"}},
        {"second root", "<a/><b/>", {"<a>", "</a>"}},
        {"text after the root", "<a/>x", {"<a>", "</a>"}},
        {"internal subset", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", {}},
        {"no root", "<!-- only -->", {}},
        {"unterminated comment", "<a><!-- </a>", {"<a>"}},
        {"double hyphen in comment", "<a><!-- a -- b --></a>", {"<a>"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_FALSE(XMLParser::parse(c.document, r)) << c.name;
        EXPECT_EQ(r.events, c.events) << c.name;
    }
}

TEST(XMLParser, NestingIsCapped) {
    std::string deep;
    for (std::size_t i = 0; i < XMLParser::maximumDepth + 1; ++i) deep += "<a>";
    Recorder r;
    EXPECT_FALSE(XMLParser::parse(deep, r));
    EXPECT_EQ(r.events.size(), XMLParser::maximumDepth + 1);
    std::string fits;
    for (std::size_t i = 0; i < XMLParser::maximumDepth; ++i) fits += "<a>";
    for (std::size_t i = 0; i < XMLParser::maximumDepth; ++i) fits += "</a>";
    EXPECT_TRUE(XMLParser::parse(fits, r));
}

TEST(XMLParser, EveryTruncationOfADocumentIsSafe) {
    const std::string document = "<?xml version=\"1.0\"?><r><g n=\"x&amp;y\"><i n='a' v=\"b\"/><!--c--></g></r>";
    for (std::size_t n = 0; n < document.size(); ++n) {
        Recorder r;
        EXPECT_FALSE(XMLParser::parse(std::string_view(document).substr(0, n), r)) << n;
    }
}

} // namespace
} // namespace tw
