#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewLanguageAnnouncement.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localizer.h"

#include <map>
#include <memory>
#include <mutex>

namespace tw {

namespace {

// One localizer per strings folder and language, loaded once like the shared one.
const Localizer& localizerFor(const std::filesystem::path& root, std::string_view code) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<Localizer>> made;
    std::lock_guard lock(mutex);
    auto& slot = made[root / code];
    if (!slot) slot = std::make_unique<Localizer>(root, [code = std::string(code)] { return code; });
    return *slot;
}

} // namespace

std::string_view rawValue(TargetLanguage language) {
    switch (language) {
    case TargetLanguage::spanish: return "es";
    case TargetLanguage::french: return "fr";
    }
    return "es";
}

std::optional<TargetLanguage> targetLanguage(std::string_view raw) {
    for (auto language : allTargetLanguages)
        if (rawValue(language) == raw) return language;
    return std::nullopt;
}

std::string localized(TargetLanguage language, std::string_view key, const std::filesystem::path& stringsRoot) {
    const auto code = rawValue(language);
    std::error_code ec;
    if (std::filesystem::is_directory(stringsRoot / code, ec)) return localizerFor(stringsRoot, code).localized(key);
    return Localizer(stringsRoot).localized(key);
}

std::string localized(TargetLanguage language, std::string_view key) {
    const auto root = Bundle::main().resourceRoot() / "strings";
    std::error_code ec;
    if (!std::filesystem::is_directory(root / rawValue(language), ec)) return tw::localized(key);
    return localized(language, key, root);
}

} // namespace tw
