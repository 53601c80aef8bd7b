#include "Platform/Desktop/URLOpener.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace tw {

namespace {

std::string lowercaseScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

class DesktopURLOpener final : public URLOpener {
public:
    std::expected<void, URLOpenError> open(std::string_view url) override {
        if (!isOpenableURL(url)) return std::unexpected(URLOpenError::notAllowed);
        const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
        if (!parsed.isValid()) return std::unexpected(URLOpenError::invalidURL);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return std::unexpected(URLOpenError::noApplication);
        if (!QDesktopServices::openUrl(parsed)) return std::unexpected(URLOpenError::failed);
        return {};
    }
};

} // namespace

std::string_view description(URLOpenError error) {
    switch (error) {
    case URLOpenError::notAllowed: return "Only web and mail links can be opened";
    case URLOpenError::invalidURL: return "The link is not valid";
    case URLOpenError::noApplication: return "No application is running to open the link";
    case URLOpenError::failed: return "No program could open the link";
    }
    return "No program could open the link";
}

bool isOpenableURL(std::string_view url) {
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
    if (!clean) return false;
    const std::string scheme = lowercaseScheme(url);
    if (scheme == "mailto") return url.size() > scheme.size() + 1;
    // A web link needs an authority: "https:foo" names no host.
    return scheme == "https" && url.substr(scheme.size() + 1, 2) == "//" && url.size() > scheme.size() + 3;
}

std::shared_ptr<URLOpener> makeDesktopURLOpener() { return std::make_shared<DesktopURLOpener>(); }

} // namespace tw
