#include "SettingsTestBundle.h"

#include "Platform/Foundation/Bundle.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw::test {

namespace {

// Escaped line breaks as translators write them in the tables.
constexpr const char* kStrings = R"({
  "settings.email.subject": "Tintwell feedback",
  "settings.email.bug_report_subject": "Bug report",
  "settings.email.bug_report_message": "What happened?\\nWhat did you expect?",
  "settings.email.feature_request_subject": "Feature request",
  "settings.email.feature_request_message": "I would like\\nto have",
  "settings.item.support": "Support",
  "settings.faq.header": "Answers to common questions.\\nStill stuck? [Write to us](tintwell-support://contact).",
  "settings.faq.project_storage.question": "Where are my projects kept?",
  "settings.faq.project_storage.answer": "On this computer. [Ask us](tintwell-support://contact) or see [the guide](https://example.com/learn).",
  "settings.pro.title": "Tintwell",
  "settings.pro.label": " Pro"
})";

class BundleEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "strings" / "Base");
        std::ofstream(folder_ / "strings" / "Base" / "Localizable.json") << kStrings;
        std::ofstream(folder_ / "Info.json") << R"({"CFBundleShortVersionString": "2.3.4"})";
        // The screens draw the real asset images.
        std::error_code error;
        const auto assets = builtResourceRoot() / "Assets";
        if (std::filesystem::is_directory(assets, error))
            std::filesystem::create_directory_symlink(assets, folder_ / "Assets", error);
        Bundle::setMainResourceRootOverride(folder_.path());
    }
    void TearDown() override { Bundle::setMainResourceRootOverride(std::nullopt); }

private:
    TemporaryDirectory folder_{"tintwell-settings-bundle"};
};

} // namespace

void installSettingsTestBundle() {
    static bool installed = [] {
        ::testing::AddGlobalTestEnvironment(new BundleEnvironment);
        return true;
    }();
    (void)installed;
}

ProductLinks testProductLinks() {
    return {"support@example.com", "https://example.com/", "https://store.example.com/tintwell",
            "https://instagram.example.com/tintwell"};
}

// Registered before main runs the tests.
[[maybe_unused]] const bool kRegistered = (installSettingsTestBundle(), true);

} // namespace tw::test
