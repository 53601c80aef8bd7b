#include "Video/ExportOptions/ExportEstimateText.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

TEST(ExportEstimateText, MegabytesBelowAThousandThenGigabytesWithOneDigit) {
    TemporaryDirectory root;
    writeTextFile(root / "Base" / "Localizable.json",
                  R"json({"export.options.estimate_up_to_mb": "Up to %@ MB", "export.options.estimate_up_to_gb": "Up to %1$@ GB (100%%)"})json");
    const Localizer localizer(root.path(), [] { return std::string("en_GB.UTF-8"); });

    EXPECT_EQ(estimateText(999'499'999, localizer, '.'), "Up to 999 MB");
    EXPECT_EQ(estimateText(999'600'000, localizer, '.'), "Up to 1000 MB");  // rounds up, still megabytes
    EXPECT_EQ(estimateText(1'000'000'000, localizer, '.'), "Up to 1.0 GB (100%)");
    EXPECT_EQ(estimateText(12'345'000'000, localizer, ','), "Up to 12,3 GB (100%)");
    EXPECT_EQ(estimateText(0, localizer, '.'), "Up to 0 MB");
}

TEST(ExportEstimateText, ATranslationCannotAskForMoreArguments) {
    TemporaryDirectory root;
    writeTextFile(root / "Base" / "Localizable.json", R"json({"export.options.estimate_up_to_mb": "%2$@ %s %@ %n"})json");
    const Localizer localizer(root.path(), [] { return std::string("C"); });
    EXPECT_EQ(estimateText(5'000'000, localizer, '.'), "%2$@ %s 5 %n");
}

TEST(ExportEstimateText, UnknownLocalesUseAPoint) {
    EXPECT_EQ(decimalSeparator("xx_NOWHERE.UTF-8"), '.');
    EXPECT_EQ(decimalSeparator("C"), '.');
}

} // namespace
} // namespace tw::test
