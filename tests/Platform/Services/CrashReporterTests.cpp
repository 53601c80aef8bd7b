#include "Platform/Services/CrashReporter.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace tw {
namespace {

std::vector<Json> readReportLines(const std::filesystem::path& file) {
    std::istringstream in(test::readTextFile(file));
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) {
        auto parsed = json::parse(line);
        EXPECT_TRUE(parsed.has_value()) << "not JSON: " << line;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

TEST(CrashReporter, WritesOneParseableJsonObjectPerLine) {
    test::TemporaryDirectory dir;
    const AppPaths paths = AppPaths::underRoot(dir.path(), dir / "resources");
    const auto file = CrashReporter::reportFile(paths);
    CrashReporter reporter(file, [] { return Date::fromMillisecondsSince1970(1700000000123); });

    reporter.setCustomValue("project_count", 3);
    reporter.log("🎛️ PanelReducer: .save received");
    reporter.recordError("Persistence", 4, "The file \"a\nb\" could not be saved.",
                         {{"operation", "batch_save_edits_item"}});

    EXPECT_EQ(file, dir / "Application Support" / "Logs" / "crash-reports.jsonl");
    const auto lines = readReportLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "customValue");
    EXPECT_EQ(lines[0]["value"], 3);
    EXPECT_EQ(lines[1]["message"], "🎛️ PanelReducer: .save received");
    const Json& error = lines[2];
    EXPECT_EQ(error["type"], "error");
    EXPECT_EQ(error["domain"], "Persistence");
    EXPECT_EQ(error["code"], 4);
    EXPECT_EQ(error["message"], "The file \"a\nb\" could not be saved.");
    EXPECT_EQ(error["userInfo"]["operation"], "batch_save_edits_item");
    EXPECT_EQ(error["customValues"]["project_count"], 3);
    EXPECT_EQ(error["timestamp"], 1700000000123);
    EXPECT_EQ(reporter.recentEntries().size(), 3u);
}

TEST(CrashReporter, LinesFromManyThreadsStayWhole) {
    test::TemporaryDirectory dir;
    const auto file = dir / "reports.jsonl";
    CrashReporter reporter(file);
    constexpr int kThreads = 8;
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&reporter, t] {
            for (int i = 0; i < kPerThread; ++i)
                reporter.recordError("Test", i, std::string(200, static_cast<char>('a' + t)), {{"thread", std::to_string(t)}});
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(readReportLines(file).size(), static_cast<std::size_t>(kThreads * kPerThread));
}

TEST(CrashReporter, KeepsReportingInMemoryWhenTheFileCannotBeWritten) {
    test::TemporaryDirectory dir;
    test::writeTextFile(dir / "Logs", "a file where the folder should be");
    CrashReporter reporter(dir / "Logs" / "crash-reports.jsonl");
    reporter.log("still recorded");
    ASSERT_EQ(reporter.recentEntries().size(), 1u);
    EXPECT_EQ(reporter.recentEntries()[0]["message"], "still recorded");
}

} // namespace
} // namespace tw
