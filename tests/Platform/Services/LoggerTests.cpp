#include "Platform/Services/Logger.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

TEST(Logger, DropsLinesBelowTheMinimumLevelAndAppendsTheRestToItsFile) {
    test::TemporaryDirectory dir;
    Logger logger({.minimumLevel = LogLevel::info, .toStandardError = false, .file = dir / "logs" / "tintwell.log"});
    std::vector<std::string> seen;
    logger.setObserver([&](LogLevel level, std::string_view line) {
        seen.push_back(std::string(Logger::name(level)) + " " + std::string(line));
    });

    logger.debug("not shown");
    logger.info("🎛️ PanelReducer: .save received");
    logger.error("FileManagerService: Error creating directory Imported: denied");

    EXPECT_EQ(seen, (std::vector<std::string>{"info 🎛️ PanelReducer: .save received",
                                              "error FileManagerService: Error creating directory Imported: denied"}));
    const std::string text = test::readTextFile(dir / "logs" / "tintwell.log");
    EXPECT_NE(text.find("info: 🎛️ PanelReducer: .save received\n"), std::string::npos);
    EXPECT_NE(text.find("error: FileManagerService: Error creating directory Imported: denied\n"), std::string::npos);
    EXPECT_EQ(text.find("not shown"), std::string::npos);
}

TEST(Logger, AnObserverMayLogWithoutDeadlock) {
    Logger logger({.minimumLevel = LogLevel::debug, .toStandardError = false, .file = std::nullopt});
    int calls = 0;
    logger.setObserver([&](LogLevel level, std::string_view) {
        ++calls;
        if (level == LogLevel::warning) logger.debug("echo");
    });
    logger.warning("first");
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace tw
