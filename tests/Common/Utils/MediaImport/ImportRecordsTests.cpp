#include "Common/Utils/MediaImport/ImportBanner.h"
#include "Common/Utils/MediaImport/ImportFailures.h"
#include "Common/Utils/MediaImport/ImportedMedia.h"
#include "Common/Utils/MediaImport/OriginalVideoDownloadState.h"
#include "Common/Utils/MediaImport/PickerImportStatus.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

TEST(ImportRecords, FailuresCompareListsInOrderAndCounters) {
    ImportFailures refilled;
    refilled.other = {"a.jpg"};
    refilled.outOfSpace = 2;
    refilled.other.clear();
    refilled.outOfSpace = 0;
    EXPECT_EQ(refilled, ImportFailures());

    ImportFailures ab, ba;
    ab.unsupported = {"a.txt", "b.pdf"};
    ba.unsupported = {"b.pdf", "a.txt"};
    EXPECT_NE(ab, ba);
}

TEST(ImportRecords, AnUnknownSizeOrProgressDiffersFromZero) {
    PickerImportStatus unknown;
    PickerImportStatus zero;
    zero.progress = 0.0;
    EXPECT_NE(unknown, zero);
    EXPECT_NE((OriginalVideoDownloadState{0.5, std::nullopt}), (OriginalVideoDownloadState{0.5, 0}));
}

TEST(ImportRecords, BannersAndImportedMediaCompareTheirProjectsNamesAndPhotoObject) {
    const ProjectData project = ProjectData::make(ProjectType::image("/photos/a.jpg"));
    EXPECT_NE((ImportBanner{project, "a.jpg"}), (ImportBanner{project, "b.jpg"}));
    EXPECT_EQ((ImportBanner{project, "a.jpg"}), (ImportBanner{project, "a.jpg"}));

    const auto photo = std::make_shared<const PixelBuffer>(PixelBuffer(2, 2));
    const auto samePixels = std::make_shared<const PixelBuffer>(PixelBuffer(2, 2));
    EXPECT_EQ((ImportedMedia{project, "a.jpg", photo, false}), (ImportedMedia{project, "a.jpg", photo, false}));
    EXPECT_NE((ImportedMedia{project, "a.jpg", photo, false}), (ImportedMedia{project, "a.jpg", samePixels, false}));
    EXPECT_NE((ImportedMedia{project, "a.jpg", nullptr, false}), (ImportedMedia{project, "a.jpg", nullptr, true}));
}

} // namespace
} // namespace tw::test
