#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

enum class URLOpenError {
    notAllowed,    // a scheme other than https or mailto
    invalidURL,    // not a well-formed URL
    noApplication, // no GUI application object to open it with
    failed,        // the desktop found no handler or the handler refused
};

std::string_view description(URLOpenError error);

// Only web pages and mail are handed to other programs: a link from a setting
// or a document must never start a local file, a custom scheme handler or a
// shell. The scheme is compared without regard to letter case; white space and
// control characters are refused anywhere in the text.
bool isOpenableURL(std::string_view url);

// Hands URLs to the user's preferred programs. Call from the GUI thread.
class URLOpener {
public:
    virtual ~URLOpener() = default;
    virtual std::expected<void, URLOpenError> open(std::string_view url) = 0;
};

// Through the desktop's default handlers (QDesktopServices).
std::shared_ptr<URLOpener> makeDesktopURLOpener();

// The `urlOpener` dependency. No test value: a test that opens a URL says what
// it expects to happen.
struct URLOpenerKey {
    using Value = std::shared_ptr<URLOpener>;
    static constexpr std::string_view name = "urlOpener";
    static Value liveValue() { return makeDesktopURLOpener(); }
};

} // namespace tw
