/*
 * Checks how a locale name is chosen from the environment, reduced to a language code, and used to
 * look up texts in per-language JSON tables. The fixture writes a small tree of language folders,
 * and its tests build a Localizer over that tree with a fixed locale, so the machine's own
 * settings play no part. A lookup that finds no text gives back the key itself. The last test
 * reads the string tables built with the program instead.
 */
#include "Platform/Foundation/Localizer.h"

#include "Support/ScopedEnvironment.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(LanguageCode, TakesTheBareCodeOfALocaleName) {
    // Region, encoding and modifier are dropped and the code is lowered, as EN_us gives en. Names
    // without a usable language, among them C, POSIX, the empty name and a path, all give en.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE@euro", "de"}, {"zh-Hant-TW", "zh"}, {"EN_us", "en"},
        {"pt", "pt"},          {"C", "en"},          {"POSIX", "en"},      {"C.UTF-8", "en"},
        {"", "en"},            {"../../etc", "en"},  {"e1", "en"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(languageCode(locale), code) << locale;
}

TEST(CurrentLocaleName, PicksLikeGettext) {
    // Both variables outrank LC_MESSAGES, so they are cleared first; otherwise a value set on the
    // machine running the test would decide the outcome. Each guard needs a name, since an unnamed
    // one would be destroyed at the end of its statement.
    test::ScopedEnvironment language("LANGUAGE", std::nullopt);
    test::ScopedEnvironment all("LC_ALL", std::nullopt);
    test::ScopedEnvironment messages("LC_MESSAGES", "de_DE.UTF-8");
    test::ScopedEnvironment lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(currentLocaleName(), "de_DE.UTF-8");
    {
        test::ScopedEnvironment first("LANGUAGE", "it:en");
        // LANGUAGE may hold a list separated by colons, and the first entry is taken.
        EXPECT_EQ(currentLocaleName(), "it");
        test::ScopedEnvironment c("LC_ALL", "C");
        EXPECT_EQ(currentLocaleName(), "C"); // LANGUAGE is ignored under the C locale
    }
    // The settings of the block above must be undone by now: with LANGUAGE still at it:en the
    // answer would be "it".
    test::ScopedEnvironment override("LC_ALL", "es_ES");
    EXPECT_EQ(currentLocaleName(), "es_ES");
}

class LocalizerFixture : public ::testing::Test {
protected:
    // Each folder stands for one case: Base has a key that en lacks and a value that is no string,
    // de has a folder but no Localizable table, and xx has a table that does not parse.
    void SetUp() override {
        test::writeTextFile(dir / "Base" / "Localizable.json",
                            R"({"error.generic.title": "Base title", "only.base": "Base only", "n": 3})");
        test::writeTextFile(dir / "en" / "Localizable.json", R"({"error.generic.title": "Something went wrong"})");
        test::writeTextFile(dir / "de" / "Other.json", R"({"k": "German"})");
        test::writeTextFile(dir / "xx" / "Localizable.json", "{not json");
    }
    Localizer localizer(std::string locale) const {
        // The locale is captured by value because the callback outlives this call.
        return Localizer(dir.path(), [locale] { return locale; });
    }
    // GoogleTest makes a new fixture object for each test, so files changed by one test are not
    // seen by another.
    test::TemporaryDirectory dir;
};

TEST_F(LocalizerFixture, UsesTheLanguageFolderWhenItExists) {
    EXPECT_EQ(localizer("en_GB.UTF-8").localized("error.generic.title"), "Something went wrong");
    // A key the language table lacks is not looked up in Base.
    EXPECT_EQ(localizer("en_GB.UTF-8").localized("only.base"), "only.base");
    // The folder exists, so its (missing) Localizable table gives keys back.
    EXPECT_EQ(localizer("de_AT").localized("error.generic.title"), "error.generic.title");
    EXPECT_EQ(localizer("de_AT").localized("k", "Other"), "German");
}

TEST_F(LocalizerFixture, FallsBackToBaseWhenTheLanguageHasNoFolder) {
    // There is no fr folder, so Base serves the whole lookup. Base stands in for a missing folder,
    // not for a missing key.
    EXPECT_EQ(localizer("fr_FR.UTF-8").localized("error.generic.title"), "Base title");
    EXPECT_EQ(localizer("fr_FR.UTF-8").localized("only.base"), "Base only");
    EXPECT_EQ(localizer("fr").localized("n"), "n"); // not a string
}

TEST_F(LocalizerFixture, TheCLocaleMeansEnglish) {
    EXPECT_EQ(localizer("C").localized("error.generic.title"), "Something went wrong");
    EXPECT_EQ(localizer("").localized("error.generic.title"), "Something went wrong");
}

TEST_F(LocalizerFixture, MissingKeysTablesAndBrokenTablesGiveTheKey) {
    EXPECT_EQ(localizer("en").localized("no.such.key"), "no.such.key");
    EXPECT_EQ(localizer("en").localized("error.generic.title", "NoTable"), "error.generic.title");
    // Taken as a path from the en folder, this name would reach the Base table, which has the key.
    // Getting the key back shows that it is not followed.
    EXPECT_EQ(localizer("en").localized("error.generic.title", "../Base/Localizable"), "error.generic.title");
    EXPECT_EQ(localizer("xx").localized("anything"), "anything");
}

TEST_F(LocalizerFixture, ATableIsReadOnce) {
    // One instance is kept for both lookups, because the table read by the first must still answer
    // the second after the file has changed.
    const Localizer l = localizer("en");
    EXPECT_EQ(l.localized("error.generic.title"), "Something went wrong");
    test::writeTextFile(dir / "en" / "Localizable.json", R"({"error.generic.title": "changed"})");
    EXPECT_EQ(l.localized("error.generic.title"), "Something went wrong");
}

TEST(LocalizerBundle, ShipsTheGenericErrorTextsInEnglishAndBase) {
    // C leads to the en table. The French locale reaches Base only as long as the shipped strings
    // have no fr folder.
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        const Localizer l(test::builtResourceRoot() / "strings", [locale] { return std::string(locale); });
        EXPECT_EQ(l.localized("error.generic.title"), "Something went wrong") << locale;
        EXPECT_EQ(l.localized("error.generic.message"), "Please try again.") << locale;
    }
}

} // namespace
} // namespace tw
