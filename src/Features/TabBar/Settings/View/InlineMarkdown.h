#pragma once

#include <string>
#include <string_view>

namespace tw {

// Inline Markdown of the FAQ texts as the rich text a label shows: links
// "[text](url)", "**strong**", "*emphasis*" and "`code`";
// line breaks kept. Everything else, markup that does not close included,
// stays as written. The input's own angle brackets and ampersands are escaped,
// so a translation can never inject markup.
std::string inlineMarkdownHTML(std::string_view markdown, std::string_view linkColor);

} // namespace tw
