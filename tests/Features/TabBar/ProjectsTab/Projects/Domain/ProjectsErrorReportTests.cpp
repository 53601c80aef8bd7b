/*
 * Checks what a failure leaves in a CrashReporter: the message, the string-valued userInfo and the
 * cases that leave nothing. Each test fills a fresh reporter through one of the two reporting
 * functions and reads it back with recentEntries(), oldest first, so no state passes between
 * tests.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Returned as a set so that a comparison ignores key order and fails on a missing key as well as
// on an extra one.
std::set<std::string> keysOf(const Json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.insert(key);
    return keys;
}

TEST(ProjectsErrorReport, APickerFailureHasTheFixedKeysAndItsMediaType) {
    CrashReporter reporter;
    reportProjectsError(reporter, ReportedError::from(std::make_error_code(std::errc::io_error)),
                        ProjectsErrorOperation::videoPicker, nullptr, {{"picker_media_type", "video"}});
    const auto entries = reporter.recentEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The 5 is the value of std::errc::io_error (EIO). The readable message comes first and the
    // record with userInfo second, hence the two entries.
    EXPECT_EQ(entries[0]["message"], "Projects error: video_picker - ns_error_5");
    const Json& info = entries[1]["userInfo"];
    // No project was passed, so the exact set also proves that no project_ key slips in.
    EXPECT_EQ(keysOf(info), (std::set<std::string>{"feature", "operation", "error_category", "error_type",
                                                   "is_expected", "swift_error_type", "ns_error_domain",
                                                   "ns_error_code", "ns_error_description", "picker_media_type"}));
    EXPECT_EQ(info["operation"], "video_picker");
    EXPECT_EQ(info["is_expected"], "false");
    EXPECT_EQ(info["picker_media_type"], "video");
}

TEST(ProjectsErrorReport, AProjectAddsItsFiveKeysAndExtrasWin) {
    CrashReporter reporter;
    const auto project = ProjectData::make(ProjectType::video("/x.mov"), UUID{});
    reportProjectsError(reporter, ReportedError::from(ProjectStoreError(ProjectPersistenceError::imageEncodingFailed)),
                        ProjectsErrorOperation::saveProject, &project, {{"feature", "override"}});
    // Copied rather than bound by reference, so info does not depend on how long the returned
    // entries live.
    const Json info = reporter.recentEntries().back()["userInfo"];
    EXPECT_EQ(info["project_id"], UUID{}.uuidString());
    EXPECT_EQ(info["project_media_type"], "video");
    EXPECT_EQ(info["project_has_preview"], "false");
    EXPECT_EQ(info["error_category"], "project_persistence");
    // The extras are applied over the fixed keys: the same key given by the caller replaces the
    // built-in value.
    EXPECT_EQ(info["feature"], "override");
}

TEST(ProjectsErrorReport, ExpectedFailuresAreNotRecorded) {
    CrashReporter reporter;
    reportProjectsError(reporter, ReportedError::from(make_error_code(PickerTransferError::cancelled)),
                        ProjectsErrorOperation::imagePicker);
    EXPECT_TRUE(reporter.recentEntries().empty());
}

TEST(ProjectsErrorReport, AFallbackRecordCarriesTheSizeWhenKnown) {
    CrashReporter reporter;
    logVideoImportFallback(reporter, "original_copy_failed", 1536);
    logVideoImportFallback(reporter, "user_selected_picker_version", std::nullopt);
    const auto entries = reporter.recentEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["domain"], "Tintwell.VideoImportFallback");
    EXPECT_EQ(entries[0]["code"], 1);
    EXPECT_EQ(entries[0]["userInfo"]["file_size_bytes"], "1536");
    EXPECT_EQ(entries[0]["userInfo"]["file_size"], "1.5 kB");
    // Without a size both size keys are left out altogether, not written as empty or zero.
    EXPECT_EQ(keysOf(entries[1]["userInfo"]), (std::set<std::string>{"feature", "operation", "reason"}));
}

} // namespace
} // namespace tw
