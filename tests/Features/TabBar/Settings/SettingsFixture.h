#pragma once

#include "Features/TabBar/Settings/SettingsReducer.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Services/Logger.h"
#include "SettingsTestBundle.h"
#include "Support/TemporaryDirectory.h"

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

// Every field: the state's own equality compares ids only, which would let an
// exhaustive test miss a flag.
inline bool sameSettings(const SettingsReducer::State& a, const SettingsReducer::State& b) {
    const auto sameMail = [](const FeedbackEmail& x, const FeedbackEmail& y) {
        return x.address == y.address && x.subject == y.subject && x.message == y.message &&
               x.emailForm == y.emailForm && x.userIdKey == y.userIdKey;
    };
    return a.id == b.id && a.reviewAsked == b.reviewAsked && a.isSupportPresentedStorage_ == b.isSupportPresentedStorage_ &&
           a.isFAQPresentedStorage_ == b.isFAQPresentedStorage_ && sameMail(a.feedbackEmail, b.feedbackEmail) &&
           sameMail(a.bugReportEmail, b.bugReportEmail) && sameMail(a.featureRequestEmail, b.featureRequestEmail);
}

// What the feature handed to the desktop, in order.
class RecordingOpener final : public URLOpener {
public:
    std::vector<std::string> opened;
    bool succeeds = true;
    std::expected<void, URLOpenError> open(std::string_view url) override {
        opened.emplace_back(url);
        if (!succeeds) return std::unexpected(URLOpenError::failed);
        return {};
    }
};

struct SettingsCalls {
    int reviews = 0;
    int appSettings = 0;
    std::vector<std::pair<std::string, std::string>> shares;
    std::vector<std::string> unsetAddresses;
};

// Keeps the log lines written while it lives.
class CapturedLog {
public:
    CapturedLog() {
        Logger::shared().setObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~CapturedLog() { Logger::shared().setObserver(nullptr); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    std::vector<std::string> lines;
};

struct SettingsFixture {
    using State = SettingsReducer::State;
    using Action = SettingsReducer::Action;
    using Store = TestStore<State, Action>;

    TemporaryDirectory folder{"tintwell-settings"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    ProductLinks links = testProductLinks();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<SettingsCalls> calls = std::make_shared<SettingsCalls>();

    State state() { return State(defaults, links, "USER-42"); }

    SettingsClient client() const {
        auto c = calls;
        return {[c] { ++c->reviews; },
                [c](const std::string& text, const std::string& page) { c->shares.emplace_back(text, page); },
                [c] { ++c->appSettings; },
                [c](const std::string& what) { c->unsetAddresses.push_back(what); }};
    }

    TestStoreOptions<State> options() {
        return {.dependencies =
                    [this](DependencyValues& d) {
                        d.set<URLOpenerKey>(opener);
                        d.set<SettingsClientKey>(client());
                        d.set<ProductLinksKey>(links);
                    },
                .equal = sameSettings};
    }
};

// The text of a percent-encoded query value.
inline std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The decoded value of `name` in a URL's query.
inline std::string queryValue(std::string_view url, std::string_view name) {
    const std::string marker = std::string(name) + "=";
    auto start = url.find("?" + marker);
    if (start == std::string_view::npos) start = url.find("&" + marker);
    if (start == std::string_view::npos) return {};
    start += marker.size() + 1;
    const auto stop = url.find('&', start);
    return percentDecoded(url.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
}

} // namespace tw::test
