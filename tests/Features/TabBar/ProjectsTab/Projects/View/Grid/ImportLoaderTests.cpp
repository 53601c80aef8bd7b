#include "KitApplication.h"
#include "KitClock.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderCard.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderChoice.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportProgressRing.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsLoaderOverlay.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/LocalizedFormat.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace tw {
namespace {

using namespace std::chrono_literals;

const std::string kHintVideos = localized("projects.import_loader.hint_videos");
const std::string kHintPhotos = localized("projects.import_loader.hint_photos");
const std::string kICloud = localized("projects.import_loader.downloading_icloud");

std::string importing(const char* position, const char* count) {
    return formatLocalized(localized("projects.import_loader.importing_files"), {position, count});
}

PickerImportStatus picker(bool showsDetail, std::optional<double> progress = std::nullopt) {
    PickerImportStatus status;
    status.showsDetail = showsDetail;
    status.progress = progress;
    status.isPhoto = true;
    return status;
}

FilesImportStatus files(std::size_t count, std::int64_t index = 0) {
    FilesImportStatus status;
    status.files.assign(count, "/media/file.mov");
    status.index = index;
    status.showsDetail = true;
    return status;
}

BatchImportState batch(std::int64_t total, std::int64_t done, BatchImportState::Phase phase, bool photosOnly = false) {
    BatchImportState state;
    state.total = total;
    state.done = done;
    state.phase = phase;
    state.isPhotosOnly = photosOnly;
    return state;
}

TEST(ImportLoaderChoice, NothingRunsMeansNoCard) {
    EXPECT_EQ(chooseImportLoaderCard({}), std::nullopt);
    ImportLoaderInputs quiet;
    quiet.pickerImportStatus = picker(false);
    auto hiddenFiles = files(1);
    hiddenFiles.showsDetail = false;
    quiet.filesImport = hiddenFiles;
    EXPECT_EQ(chooseImportLoaderCard(quiet), std::nullopt) << "imports without showsDetail have no card";
}

TEST(ImportLoaderChoice, EarlierRowsWinAndLaterOnesShowBehindHiddenOnes) {
    ImportLoaderInputs inputs;
    inputs.originalVideoDownload = OriginalVideoDownloadState{0, 2'000'000};
    inputs.pickerImportStatus = picker(true, 0.5);
    auto card = chooseImportLoaderCard(inputs);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->source, ImportLoaderSource::originalVideoDownload);
    EXPECT_EQ(card->icon, ImportLoaderIcon::iCloud);
    EXPECT_EQ(card->title, localized("projects.import_loader.downloading_original"));
    EXPECT_EQ(card->hint, kHintVideos);
    EXPECT_EQ(card->progress, std::nullopt) << "a download at 0 spins";
    EXPECT_EQ(card->fileSize, 2'000'000);

    inputs.originalVideoDownload.reset();
    inputs.pickerImportStatus = picker(false);
    inputs.batchImport = batch(3, 0, BatchImportState::importing{});
    card = chooseImportLoaderCard(inputs);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->source, ImportLoaderSource::batchImport) << "the hidden picker import lets the batch show";

    inputs.hasPendingICloudBatchImport = true;
    EXPECT_EQ(chooseImportLoaderCard(inputs), std::nullopt) << "no card while the iCloud question is asked";
}

TEST(ImportLoaderChoice, PickerAndFilesKeepAStoredZero) {
    ImportLoaderInputs inputs;
    inputs.pickerImportStatus = picker(true, 0.0);
    inputs.pickerImportStatus->fileSize = 1500;
    auto card = chooseImportLoaderCard(inputs);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->progress, 0.0);
    EXPECT_EQ(card->icon, ImportLoaderIcon::photo);
    EXPECT_EQ(card->title, localized("projects.import_loader.loading_photo"));
    EXPECT_EQ(card->hint, kHintPhotos);

    ImportLoaderInputs fromFiles;
    auto one = files(1);
    one.isICloud = true;
    fromFiles.filesImport = one;
    card = chooseImportLoaderCard(fromFiles);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->source, ImportLoaderSource::filesImport);
    EXPECT_EQ(card->icon, ImportLoaderIcon::iCloud);
    EXPECT_EQ(card->title, kICloud);
    EXPECT_EQ(card->hint, kHintVideos);
    EXPECT_EQ(filesImportTitle(files(3, 0)), importing("1", "3"));
    EXPECT_EQ(filesImportTitle(files(1)), localized("projects.import_loader.loading_video"));
}

TEST(ImportLoaderChoice, BatchFractionAndTitle) {
    struct Case {
        const char* name;
        BatchImportState state;
        std::optional<double> fraction;
        std::string title;
        ImportLoaderIcon icon;
    };
    const std::vector<Case> cases{
        {"downloading the second of four", batch(4, 1, BatchImportState::downloading{0.5}), 0.375, importing("2", "4"),
         ImportLoaderIcon::iCloud},
        {"nothing done yet spins", batch(4, 0, BatchImportState::importing{}, true), std::nullopt, importing("1", "4"),
         ImportLoaderIcon::photo},
        {"all done caps the position", batch(4, 4, BatchImportState::preparing{}), 1.0, importing("4", "4"),
         ImportLoaderIcon::video},
        {"a local transfer", batch(2, 0, BatchImportState::transferring{0.5, false}, true), 0.25, importing("1", "2"),
         ImportLoaderIcon::photo},
        {"a single item from the cloud", batch(1, 0, BatchImportState::transferring{0.2, true}), 0.2, kICloud,
         ImportLoaderIcon::iCloud},
        {"no total counts as one", batch(0, 0, BatchImportState::downloading{0.4}), 0.4, kICloud,
         ImportLoaderIcon::iCloud},
        {"over the total is capped", batch(2, 2, BatchImportState::downloading{0.9}), 1.0, importing("2", "2"),
         ImportLoaderIcon::iCloud},
        {"not a number spins", batch(3, 0, BatchImportState::downloading{std::numeric_limits<double>::quiet_NaN()}),
         std::nullopt, importing("1", "3"), ImportLoaderIcon::iCloud},
    };
    for (const auto& c : cases) {
        ImportLoaderInputs inputs;
        inputs.batchImport = c.state;
        const auto card = chooseImportLoaderCard(inputs);
        ASSERT_TRUE(card) << c.name;
        EXPECT_EQ(card->progress, c.fraction) << c.name;
        EXPECT_EQ(card->title, c.title) << c.name;
        EXPECT_EQ(card->icon, c.icon) << c.name;
        EXPECT_EQ(card->fileSize, std::nullopt) << c.name;
        EXPECT_EQ(card->hint, c.state.isPhotosOnly ? kHintPhotos : kHintVideos) << c.name;
    }
}

TEST(ImportLoaderChoice, PercentAndByteLineAreClampedAndRounded) {
    EXPECT_EQ(progressPercentText(0.375), "38%");
    EXPECT_EQ(progressPercentText(0.125), "13%") << "a half rounds away from zero";
    EXPECT_EQ(progressPercentText(1.2), "100%");
    EXPECT_EQ(progressPercentText(-0.3), "0%");
    EXPECT_EQ(progressPercentText(std::numeric_limits<double>::quiet_NaN()), "0%");

    const auto line = [](std::int64_t done, std::int64_t total) {
        return formatLocalized(localized("projects.import_loader.size_progress"),
                               {formattedByteCount(done), formattedByteCount(total)});
    };
    EXPECT_EQ(sizeProgressText(0.5, 1500), line(750, 1500));
    EXPECT_EQ(sizeProgressText(1.2, 1500), line(1500, 1500));
    EXPECT_EQ(sizeProgressText(0, 1500), line(0, 1500));
}

class ImportLoaderCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    test::KitClock time;
};

TEST_F(ImportLoaderCardTest, DetailShowsBytesOnlyWithAProgressAndASize) {
    struct Case {
        std::optional<double> progress;
        std::optional<std::int64_t> size;
        bool bytes;
    };
    for (const auto& c : std::vector<Case>{{0.5, 1500, true},
                                           {0.0, 1500, true},
                                           {std::nullopt, 1500, false},
                                           {0.5, std::nullopt, false},
                                           {0.5, 0, false}}) {
        ImportLoaderCard card(ImportLoaderIcon::video, "Title", "Hint", c.progress, c.size, {}, nullptr, time.scheduler);
        const QString expected =
            c.bytes ? QString::fromStdString(sizeProgressText(*c.progress, *c.size)) : QStringLiteral("Hint");
        EXPECT_EQ(card.detailText(), expected);
        EXPECT_EQ(card.titleText(), QStringLiteral("Title"));
    }
}

TEST_F(ImportLoaderCardTest, SpinnerTurnsOnceASecondFromTheFirstShow) {
    ImportLoaderCard card(ImportLoaderIcon::iCloud, "Title", "Hint", std::nullopt, std::nullopt, {}, nullptr,
                          time.scheduler);
    EXPECT_FALSE(card.isSpinning());
    card.show();
    time.flush();
    EXPECT_TRUE(card.isSpinning());
    EXPECT_NEAR(card.ring()->spinnerAngle(), 0, 1e-6);
    time.advance(250ms);
    EXPECT_NEAR(card.ring()->spinnerAngle(), 90, 1);
    time.advance(1000ms);
    EXPECT_NEAR(card.ring()->spinnerAngle(), 90, 1) << "a whole turn later it is back where it was";
    EXPECT_TRUE(card.ring()->percentText().isEmpty());
}

TEST_F(ImportLoaderCardTest, NewProgressGlidesThereAndCancelRunsTheAction) {
    int cancels = 0;
    ImportLoaderCard card(ImportLoaderIcon::photo, "Title", "Hint", 0.2, 1000, [&] { ++cancels; }, nullptr,
                          time.scheduler);
    card.show();
    time.flush();
    EXPECT_EQ(card.ring()->percentText(), QStringLiteral("20%"));
    card.setValues(ImportLoaderIcon::photo, "Title", "Hint", 0.8, 1000);
    time.advance(100ms);
    const double midway = *card.ring()->progress();
    EXPECT_GT(midway, 0.2);
    EXPECT_LT(midway, 0.8);
    time.advance(400ms);
    EXPECT_DOUBLE_EQ(*card.ring()->progress(), 0.8);
    EXPECT_EQ(card.ring()->percentText(), QStringLiteral("80%"));
    EXPECT_EQ(card.detailText().toStdString(), sizeProgressText(0.8, 1000));

    EXPECT_EQ(card.cancelButton()->text().toStdString(), localized("common.cancel"));
    QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
}

TEST_F(ImportLoaderCardTest, CardFadesInOverAQuarterSecond) {
    ImportLoaderCard card(ImportLoaderIcon::photo, "Title", "Hint", std::nullopt, std::nullopt, {}, nullptr,
                          time.scheduler);
    card.show();
    time.flush();
    EXPECT_LT(card.opacity(), 0.1);
    time.advance(260ms);
    EXPECT_DOUBLE_EQ(card.opacity(), 1.0);
    EXPECT_EQ(card.graphicsEffect(), nullptr) << "the fade's effect goes once the card is opaque";
}

TEST_F(ImportLoaderCardTest, OverlayKeepsTheCardWhileTheSameImportRuns) {
    QWidget tabView;
    tabView.resize(800, 600);
    ProjectsLoaderOverlay overlay(&tabView, time.scheduler);
    std::vector<ImportLoaderSource> cancelled;
    overlay.onCancel = [&](ImportLoaderSource source) { cancelled.push_back(source); };
    tabView.show();
    time.flush();
    EXPECT_EQ(overlay.geometry(), tabView.rect());
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.card(), nullptr);

    ImportLoaderInputs inputs;
    inputs.batchImport = batch(4, 0, BatchImportState::importing{});
    overlay.setInputs(inputs);
    time.flush();
    QPointer<ImportLoaderCard> first = overlay.card();
    ASSERT_TRUE(first);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(first->geometry().center(), overlay.rect().center());
    EXPECT_EQ(first->width(), ImportLoaderCard::cardWidth);
    EXPECT_TRUE(first->isSpinning());

    inputs.batchImport->done = 1;
    overlay.setInputs(inputs);
    EXPECT_EQ(overlay.card(), first.data()) << "the same import keeps its card";
    EXPECT_EQ(first->titleText().toStdString(), importing("2", "4"));

    inputs.originalVideoDownload = OriginalVideoDownloadState{0.5, 100};
    overlay.setInputs(inputs);
    EXPECT_TRUE(first.isNull()) << "another import's card replaces it at once";
    ASSERT_NE(overlay.card(), nullptr);
    QTest::mouseClick(overlay.card()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled, std::vector<ImportLoaderSource>{ImportLoaderSource::originalVideoDownload});

    overlay.setInputs({});
    EXPECT_EQ(overlay.card(), nullptr);
    EXPECT_FALSE(overlay.isVisible());

    tabView.resize(400, 300);
    EXPECT_EQ(overlay.size(), QSize(400, 300)) << "the overlay follows the tab view";
}

} // namespace
} // namespace tw
