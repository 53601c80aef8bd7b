/*
 * Follows a feedback mail from its text through the mailto link to the opener and the completion
 * callback. openWith runs the mail with a recording opener and a log observer in place, so a test
 * can compare the link, the callback and the logged line of one call.
 */
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Services/Logger.h"
#include "UI/Core/FeedbackEmail.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace tw {
namespace {

// The four placeholders are filled by position: version, system, device, user ID. Reordering these
// lines without reordering the arguments would put values under the wrong labels.
const std::string kFooter =
    "\n\n\n—————\nApp Version: %@\niOS: %@\nDevice: %@\nUser ID: %@\n—————\n* Please don’t delete the information "
    "above. It will help us serve you faster.";

const FeedbackEmail::Diagnostics kDiagnostics{"0.1.0", "Debian GNU/Linux 12 (bookworm)", "x86_64"};

FeedbackEmail mail(std::string message = "") {
    return {"support@tintwell.app", "Feedback", std::move(message), kFooter, "USER-1"};
}

// Stands in for the desktop opener: it notes the link and starts no mail program. The link is
// recorded before the outcome is chosen, so failed attempts are counted too.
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

struct Captured {
    std::vector<std::string> lines;
    std::vector<std::optional<bool>> completions;
};

// The results are read once open has returned, so the callback has to run during that call. The
// observer is removed before returning because it refers to the local captured.
Captured openWith(const FeedbackEmail& email, std::shared_ptr<RecordingOpener> opener) {
    Captured captured;
    Logger::shared().setObserver([&](LogLevel, std::string_view line) { captured.lines.emplace_back(line); });
    withDependencies([&](DependencyValues& values) { values.set<URLOpenerKey>(opener); },
                     [&] { email.open([&](bool ok) { captured.completions.emplace_back(ok); }); });
    Logger::shared().setObserver(nullptr);
    return captured;
}

TEST(FeedbackEmailTest, BodyIsTheMessageThenTheFilledFooter) {
    const std::string body = mail().body(kDiagnostics);
    EXPECT_TRUE(body.starts_with("\n\n\n—————\nApp Version: 0.1.0\niOS: Debian GNU/Linux 12 (bookworm)\n"));
    EXPECT_NE(body.find("Device: x86_64\nUser ID: USER-1\n"), std::string::npos);
    EXPECT_TRUE(mail("It crashed.").body(kDiagnostics).starts_with("It crashed.\n\n\n—————"));
}

TEST(FeedbackEmailTest, UrlCarriesSubjectThenEncodedBody) {
    const std::string url = mail("A&B=C").url(kDiagnostics);
    // An unescaped "&" or "=" in the message would be read as link syntax and cut the body short.
    // Newlines become %0A and the dash becomes its UTF-8 bytes, beginning %E2%80%94.
    EXPECT_TRUE(url.starts_with("mailto:support@tintwell.app?subject=Feedback&body=A%26B%3DC%0A%0A%0A%E2%80%94")) << url;
    EXPECT_EQ(url.find(' '), std::string::npos);
}

TEST(FormatPlaceholdersTest, FillsInOrder) {
    const std::array<std::string, 2> args{"one", "two"};
    EXPECT_EQ(formatPlaceholders("%@ and %@", args), "one and two");
    // A placeholder with no argument left becomes empty text, which leaves the trailing space.
    EXPECT_EQ(formatPlaceholders("%@ %@ %@", args), "one two ");
    // A doubled percent sign gives one; a lone one at the end is kept.
    EXPECT_EQ(formatPlaceholders("100%% %@%", args), "100% one%");
}

TEST(FeedbackEmailTest, OpenReportsTheOutcome) {
    auto opener = std::make_shared<RecordingOpener>();
    auto captured = openWith(mail(), opener);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(opener->opened[0].starts_with("mailto:support@tintwell.app?subject=Feedback&body="));
    EXPECT_EQ(captured.completions, (std::vector<std::optional<bool>>{true}));
    EXPECT_EQ(captured.lines, (std::vector<std::string>{"Email client opened successfully"}));

    // The same opener is reused, so its list keeps growing; the checks below look only at the
    // fresh captured.
    opener->succeeds = false;
    captured = openWith(mail(), opener);
    EXPECT_EQ(captured.completions, (std::vector<std::optional<bool>>{false}));
    EXPECT_EQ(captured.lines, (std::vector<std::string>{"Failed to open email client"}));
}

TEST(FeedbackEmailTest, AnAddressThatFormsNoLinkOpensNothingAndDoesNotCallBack) {
    auto opener = std::make_shared<RecordingOpener>();
    FeedbackEmail email = mail();
    // The "?" would start the link's fields inside the address and let it add recipients, so no
    // link is formed.
    email.address = "support@tintwell.app?bcc=someone@else.example";
    const auto captured = openWith(email, opener);
    EXPECT_TRUE(opener->opened.empty());
    // Completion is not called even with false: here the log line is the only sign of the failure.
    EXPECT_TRUE(captured.completions.empty());
    EXPECT_EQ(captured.lines, (std::vector<std::string>{"Failed to create mailto URL"}));
}

} // namespace
} // namespace tw
