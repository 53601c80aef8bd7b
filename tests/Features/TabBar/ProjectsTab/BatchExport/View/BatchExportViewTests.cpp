/*
 * Drives the batch export sheet with synthetic mouse events and checks both what its widgets show
 * and which actions reach the store. Apart from one tile drawing test, each test builds a harness,
 * sets it up, calls `open()` and then repeats one pattern: act, `settle()`, look. `open()` empties
 * the action record once the entrance is over, so later counts cover just what the test caused,
 * and they add up until its end. With `runsReducer` off the state stays as it was opened, which
 * holds a phase still while its buttons are pressed. Timed steps such as the delayed close happen
 * when the test advances the harness clock.
 */
#include "BatchExportViewHarness.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportFooter.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportItemList.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportItemTile.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportOptionsSection.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportProgressRow.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportProgressSection.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchProgressBar.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/CodecChip.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapStepLabels.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/MainButton.h"
#include "Video/ExportOptions/ExportEstimateText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = batch_export_action;
namespace texts = batch_export_screen;
using Harness = test::BatchExportViewHarness;
using State = BatchExportState;
using Phase = State::Phase;
using Status = BatchExportClip::Status;
using Level = BatchExportIntent::BitrateLevel;

// Both overloads give UTF-8, so the result compares directly with the `std::string` values from
// `localized` and the text helpers.
std::string text(const QLabel* label) { return label->text().toStdString(); }
std::string text(const QAbstractButton* button) { return button->text().toStdString(); }

// Puts a state in a given phase without running an export. Statuses are matched to clips by index:
// a shorter list, or an empty one, leaves the remaining clips with the status they had, while a
// longer one would index past the last clip.
State inPhase(State state, Phase phase, const std::vector<Status>& statuses) {
    state.set(State::phaseKey, phase);
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        for (std::size_t i = 0; i < statuses.size(); ++i) clips.atIndex(i).status = statuses[i];
    });
    return state;
}

// The point is in the widget's own coordinates. It is needed where the position decides the
// result, as on a slider, a segment control or a tile.
void click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }
// Without a point QTest clicks the centre of the widget.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Performs a whole drag on the header: press, a move to half the distance, a move to the full
// distance, release. With `dy` 91 the moves land at 45.5 and 91 below the press. The events are
// sent synchronously, so the view has already reacted when this returns.
void dragHeader(BatchExportView& view, double dy) {
    QWidget* header = view.header();
    const QPointF start(header->width() / 4.0, 12);
    // Mapped once, before the press. The card moves with the drag, so mapping again for a later
    // event would add the card's own movement to the pointer's.
    const QPointF global = header->mapToGlobal(start);
    auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
        QMouseEvent event(type, start + offset, global + offset, Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(header, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, {0, dy / 2}, Qt::LeftButton);
    send(QEvent::MouseMove, {0, dy}, Qt::LeftButton);
    // Qt's `buttons` holds what is still down after the event, hence none on release, while the
    // button that caused it is still the left one.
    send(QEvent::MouseButtonRelease, {0, dy}, Qt::NoButton);
}

// ---- the item list ----

TEST(BatchExportView, ListsEveryItemWithItsInclusionAndTogglesIt) {
    Harness h;
    h.open(h.probed(Harness::clips(3)));
    BatchExportItemList* list = h.view->itemList();
    ASSERT_EQ(list->tiles().size(), 3u);
    EXPECT_EQ(text(list->countText()), texts::itemCountText(h.state()));
    EXPECT_EQ(text(list->selectButton()), localized("batch.export.select_none"));
    EXPECT_EQ(list->tiles()[2]->accessibleName().toStdString(), texts::itemNumberLabel(h.state(), h.state().clips().atIndex(2)));
    for (const BatchExportItemTile* tile : list->tiles()) EXPECT_TRUE(tile->isIncluded());

    // Copied before the click, so the action is compared with the identity the clip had when it
    // was pressed.
    const UUID second = h.state().clips().atIndex(1).id();
    click(list->tiles()[1], QPoint(22, 28));
    h.settle();
    // Asserted rather than expected, because the next line reads element 0 and would run off an
    // empty vector.
    ASSERT_EQ(h.sentOf<act::clipToggled>().size(), 1u);
    EXPECT_EQ(h.sentOf<act::clipToggled>()[0].id, second);
    EXPECT_FALSE(list->tiles()[1]->isIncluded());
    EXPECT_DOUBLE_EQ(list->tiles()[1]->contentOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(list->tiles()[1]->borderOpacity(), 0.25);
    EXPECT_EQ(list->tiles()[1]->accessibleDescription().toStdString(), localized("batch.export.not_included_clip"));
    // Three clips with one left out read as 2 of 3.
    EXPECT_EQ(text(list->countText()), formatLocalized(localized("batch.export.count_of"), {"2", "3"}));
    // One button serves both directions: it offers to select none while everything is included,
    // and to select all as soon as one item is left out. The click below therefore brings the
    // second clip back.
    EXPECT_EQ(text(list->selectButton()), localized("projects.menu.select_all"));
    EXPECT_EQ(text(h.view->footer()->exportButton()), texts::exportButtonTitle(h.state()));

    click(list->selectButton());
    h.settle();
    EXPECT_EQ(h.sentOf<act::selectAllTapped>().size(), 1u);
    EXPECT_TRUE(list->tiles()[1]->isIncluded());
}

TEST(BatchExportView, APhotoBatchShowsNoVideoOptionsAndAnEmptyBatchCannotExport) {
    Harness photos;
    photos.open(photos.probed(Harness::photos(2)));
    EXPECT_FALSE(photos.view->options()->isVisible());
    EXPECT_TRUE(photos.view->footer()->exportButton()->isEnabled());
    EXPECT_EQ(text(photos.view->itemList()->sectionTitle()), localized("batch.export.section_photos"));

    // An empty batch does not count as a photo batch: the video options stay visible and the
    // button uses the clip wording with a count of 0. What stops the export is the disabled,
    // dimmed button.
    Harness empty;
    empty.open(empty.probed({}));
    EXPECT_TRUE(empty.view->options()->isVisible());
    EXPECT_TRUE(empty.view->options()->resolutionPicker().slider->isVisible());
    EXPECT_TRUE(empty.view->itemList()->tiles().empty());
    MainButton* button = empty.view->footer()->exportButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_DOUBLE_EQ(empty.view->footer()->exportButtonOpacity(), BatchExportFooter::disabledOpacity);
    EXPECT_EQ(text(button), formatLocalized(localized("projects.batch_menu.export_clips"), {"0"}));
}

// ---- the options ----

TEST(BatchExportView, TabsSendTheOtherTabAndTheProTabShowsItsPickers) {
    Harness h;
    h.open(h.probed(Harness::clips(2)));
    BatchExportOptionsSection* options = h.view->options();
    EXPECT_FALSE(options->codecPicker()->isVisible());
    EXPECT_FALSE(options->bitratePicker().root->isVisible());
    CustomizableSegmentControl* tabs = options->tabControl();
    // A quarter of the width falls in the first of the two segments, which is already selected.
    // Tapping it must send nothing at all, so the whole record is checked and not just
    // `tabSelected`.
    click(tabs, QPoint(tabs->width() / 4, tabs->height() / 2));
    h.settle();
    EXPECT_TRUE(h.sent->empty());
    // Three quarters of the width falls in the second segment, index 1, the Pro tab.
    click(tabs, QPoint(tabs->width() * 3 / 4, tabs->height() / 2));
    h.settle();
    ASSERT_EQ(h.sentOf<act::tabSelected>().size(), 1u);
    EXPECT_EQ(h.sentOf<act::tabSelected>()[0].tab, ExportOptionsTab::pro);
    EXPECT_EQ(tabs->selectedSegmentIndex(), 1);
    EXPECT_TRUE(options->codecPicker()->isVisible());
    EXPECT_TRUE(options->codecChip(ProExportCodec::hevc)->isSelected());
    EXPECT_TRUE(options->bitratePicker().root->isVisible());
    EXPECT_EQ(text(options->bitrateLevelName()), localized("batch.export.bitrate_mid"));
    EXPECT_EQ(text(options->bitrateExplanation()), texts::bitrateExplanation(h.state()));
    // The bitrate labels run from low at 0 through mid at 1, so the untouched level marks label 1.
    EXPECT_EQ(options->bitratePicker().labels->selectedIndex(), 1);

    // Choosing ProRes takes the bitrate away; tapping the chosen chip is still sent.
    click(options->codecChip(ProExportCodec::proRes));
    h.settle();
    click(options->codecChip(ProExportCodec::proRes));
    h.settle();
    // Two taps give two actions although the second changes nothing, since the chip does not
    // filter out a repeated choice. The pickers are checked afterwards to show that the repeat did
    // not switch the codec back.
    ASSERT_EQ(h.sentOf<act::codecSelected>().size(), 2u);
    EXPECT_EQ(h.sentOf<act::codecSelected>()[1].codec, ProExportCodec::proRes);
    EXPECT_TRUE(options->codecPicker()->isVisible());
    EXPECT_FALSE(options->bitratePicker().root->isVisible());
    click(options->codecChip(ProExportCodec::h264));
    h.settle();
    EXPECT_TRUE(options->bitratePicker().root->isVisible());
}

TEST(BatchExportView, PickersSendTheChoiceAtTheirPosition) {
    Harness h;
    State state = h.probed(Harness::clips(1));
    state.set(State::tabKey, ExportOptionsTab::pro);
    // A 2K cap has no step of its own among 720P, 1080P, 4K and original. The picker shows it at
    // the last step, index 3.
    state.set(State::capKey, VideoQuality::p2K);
    h.open(std::move(state));
    const auto& resolution = h.view->options()->resolutionPicker();
    EXPECT_EQ(resolution.slider->index(), 3);
    EXPECT_EQ(resolution.slider->count(), 4);
    EXPECT_EQ(resolution.labels->labels(), (QStringList{"720P", "1080P", "4K",
                                                         QString::fromStdString(localized("export.options.resolution_original"))}));
    EXPECT_EQ(resolution.labels->selectedIndex(), 3);

    // Labels can be clicked as well as the slider. Label 1 is 1080P, and the slider has to follow
    // to index 1 through the state.
    click(resolution.labels, resolution.labels->labelRect(1).center().toPoint());
    h.settle();
    ASSERT_EQ(h.sentOf<act::capSelected>().size(), 1u);
    EXPECT_EQ(h.sentOf<act::capSelected>()[0].cap, VideoQuality::p1080);
    EXPECT_EQ(resolution.slider->index(), 1);
    // One point from the left edge snaps to step 0, which is 720P.
    click(resolution.slider, QPoint(1, resolution.slider->height() / 2));
    h.settle();
    // Looks at the latest choice alone, so it does not depend on how many actions a press and
    // release on the slider produce.
    EXPECT_EQ(h.sentOf<act::capSelected>().back().cap, VideoQuality::p720);

    const auto& bitrate = h.view->options()->bitratePicker();
    // The last point inside the widget. A click at `width()` itself would already lie outside it.
    click(bitrate.slider, QPoint(bitrate.slider->width() - 1, bitrate.slider->height() / 2));
    h.settle();
    // Guards the `back()` calls below, which are undefined on an empty vector.
    ASSERT_FALSE(h.sentOf<act::bitrateLevelSelected>().empty());
    EXPECT_EQ(h.sentOf<act::bitrateLevelSelected>().back().level, Level::high);
    click(bitrate.labels, bitrate.labels->labelRect(0).center().toPoint());
    h.settle();
    EXPECT_EQ(h.sentOf<act::bitrateLevelSelected>().back().level, Level::low);
    EXPECT_EQ(h.state().bitrateLevel(), Level::low);
    EXPECT_EQ(text(h.view->options()->bitrateLevelName()), localized("batch.export.bitrate_low"));
}

TEST(BatchExportView, AMachineWithoutProResOffersNoProResChip) {
    Harness h;
    State state = h.probed(Harness::clips(1));
    // The capabilities are changed and put into the state before `open()`, because the state is
    // moved into the store there and the chips are built from what it holds.
    auto capabilities = test::testCapabilities();
    capabilities.supportsProRes = false;
    state.encoders = test::testEncoders(capabilities);
    state.set(State::tabKey, ExportOptionsTab::pro);
    h.open(std::move(state));
    // A codec that is not offered has no chip, and the lookup returns null. Code that uses the
    // chip must allow for that on a machine without ProRes.
    EXPECT_EQ(h.view->options()->codecChip(ProExportCodec::proRes), nullptr);
    EXPECT_NE(h.view->options()->codecChip(ProExportCodec::hevc), nullptr);
    EXPECT_NE(h.view->options()->codecChip(ProExportCodec::h264), nullptr);
}

// ---- space and notes ----

TEST(BatchExportView, TheFreeSpaceNoteWarnsAndAFullDiskStopsTheExport) {
    // `free` is empty when the space could not be measured. `note` says whether a warning is
    // expected, and `enabled` whether the export may start.
    struct Case {
        std::optional<std::int64_t> free;
        bool note;
        const char* colour;
        bool enabled;
    };
    // Ample space gives no note. 1,000 bytes cannot hold two clips, so the note turns red and the
    // button is disabled. Unknown space behaves like ample space: it neither warns nor blocks.
    for (const Case c : {Case{50'000'000'000, false, "#FFB547", true}, Case{1'000, true, "#FF6B5E", false},
                         Case{std::nullopt, false, "#FFB547", true}}) {
        // Unknown space appears as -1 in a failure message.
        SCOPED_TRACE(c.free.value_or(-1));
        Harness h;
        // The machine and the state get the same figure. Opening measures the space again through
        // the machine, so a value set in the state alone would be replaced.
        h.machine.freeBytes = c.free;
        h.open(h.probed(Harness::clips(2), c.free));
        BatchExportFooter* footer = h.view->footer();
        // Without a warning the label holds a single space and not an empty string. The helper's
        // result is dereferenced only in the case that expects a note.
        EXPECT_EQ(text(footer->freeSpaceNote()), c.note ? *texts::freeSpaceNote(h.state()) : " ");
        EXPECT_EQ(footer->freeSpaceNote()->palette().color(QPalette::WindowText), QColor(c.colour));
        EXPECT_EQ(footer->exportButton()->isEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(footer->exportButtonOpacity(), c.enabled ? 1.0 : BatchExportFooter::disabledOpacity);
        EXPECT_EQ(text(footer->countText()), texts::batchCountText(h.state()));
        EXPECT_EQ(text(footer->sizeText()), texts::estimatedSizeText(h.state()));
    }
}

TEST(BatchExportView, AMissingLookIsNotedAndMeasuringGivesWayToTheEstimate) {
    Harness h;
    // Built without `probed()`, so the clips start unprobed and the work is left to the actions
    // sent on opening.
    State state = h.machine.makeState(Harness::clips(2));
    state.modify(State::clipsKey, [](State::Clips& clips) { clips.atIndex(1).project.filterDataName = "Gone"; });
    h.open(std::move(state));
    BatchExportFooter* footer = h.view->footer();
    EXPECT_TRUE(footer->missingLookNote()->isVisible());
    // The note counts from one: the clip at index 1 is named as 2.
    EXPECT_EQ(text(footer->missingLookNote()), formatLocalized(localized("batch.export.missing_filter_clip"), {"2"}));
    // Opening measured the space and probed both clips through the fake machine.
    EXPECT_EQ(h.state().freeDiskSpace(), h.machine.freeBytes);
    EXPECT_FALSE(h.state().isProbingSources());
    EXPECT_EQ(text(footer->sizeText()), estimateText(h.state().estimatedTotalBytes()));

    // Only included clips are checked for a missing look, so leaving this one out removes the
    // note.
    click(h.view->itemList()->tiles()[1], QPoint(22, 28));
    h.settle();
    EXPECT_FALSE(footer->missingLookNote()->isVisible());
}

TEST(BatchExportView, ExportSendsItsActionOnce) {
    Harness h;
    // With the reducer off the tap starts no run, so the recorded action comes from the button
    // alone.
    h.runsReducer = false;
    h.open(h.probed(Harness::clips(2)));
    click(h.view->footer()->exportButton());
    h.settle();
    EXPECT_EQ(h.sentOf<act::exportTapped>().size(), 1u);
}

// ---- progress and finish ----

TEST(BatchExportView, RunningShowsEveryIncludedItemWithItsStatusAndOnlyStop) {
    Harness h;
    h.runsReducer = false;
    State state = h.probed(Harness::clips(4));
    // The fourth clip is left out and gets no status below. It must not get a row, so four clips
    // give three rows.
    state.modify(State::clipsKey, [](State::Clips& clips) { clips.atIndex(3).isIncluded = false; });
    h.open(inPhase(std::move(state), Phase::running, {Status::done(), Status::exporting(0.125), Status::failed("Disk full")}));
    EXPECT_FALSE(h.view->optionsScroll()->isVisible());
    EXPECT_FALSE(h.view->closeButton()->isVisible());
    EXPECT_EQ(text(h.view->title()), localized("export.progress.exporting"));
    BatchExportProgressSection* progress = h.view->progress();
    EXPECT_EQ(text(progress->statusText()), texts::progressStatusText(h.state()));
    EXPECT_EQ(text(progress->percent()), texts::percentText(batch_export_texts::overallFraction(h.state())));
    EXPECT_FALSE(progress->pausedNote()->isVisible());

    ASSERT_EQ(progress->rows().size(), 3u);
    const BatchExportProgressRow* done = progress->rows()[0];
    EXPECT_TRUE(done->symbol()->isVisible());
    EXPECT_EQ(done->symbol()->accessibleName().toStdString(), localized("batch.export.status_done"));
    EXPECT_EQ(text(done->detail()), h.state().plan(h.state().clips().atIndex(0))->resolutionText());
    const BatchExportProgressRow* exporting = progress->rows()[1];
    EXPECT_TRUE(exporting->progressIndicator()->isVisible());
    // 0.125 is 12.5 percent, and the text rounds it up to 13%. The bar beside it keeps the exact
    // fraction.
    EXPECT_EQ(text(exporting->percent()), "13%");
    EXPECT_DOUBLE_EQ(exporting->progressBar()->value(), 0.125);
    const BatchExportProgressRow* failed = progress->rows()[2];
    EXPECT_TRUE(failed->failure()->isVisible());
    // The failure message takes the place of the detail line; the two are not shown together.
    EXPECT_FALSE(failed->detail()->isVisible());
    EXPECT_EQ(text(failed->failure()), "Disk full");
    EXPECT_EQ(failed->symbol()->accessibleName().toStdString(), localized("batch.export.status_failed"));

    EXPECT_TRUE(progress->stopButton()->isVisible());
    EXPECT_FALSE(progress->continueButton()->isVisible());
    EXPECT_FALSE(progress->finishedDoneButton()->isVisible());
    click(progress->stopButton());
    h.settle();
    EXPECT_EQ(h.sentOf<act::stopTapped>().size(), 1u);
}

TEST(BatchExportView, AStopAskedWhileSavingDisablesStopAndPausingNotesIt) {
    Harness h;
    h.runsReducer = false;
    State state = inPhase(h.probed(Harness::photos(2)), Phase::paused, {Status::saving(), Status::waiting()});
    // A stop has been asked for, but the first photo is still being saved. The button stays
    // visible with the "stopping" wording and is disabled, so the request cannot be sent twice.
    state.set(State::afterCurrentClipKey, std::optional{State::AfterCurrentClip::stop});
    h.open(std::move(state));
    BatchExportProgressSection* progress = h.view->progress();
    EXPECT_TRUE(progress->pausedNote()->isVisible());
    EXPECT_EQ(text(progress->pausedNote()), localized("batch.export.paused_photo"));
    EXPECT_EQ(text(progress->stopButton()), localized("batch.export.stopping_photo"));
    EXPECT_FALSE(progress->stopButton()->isEnabled());
    EXPECT_EQ(text(progress->rows()[0]->statusWord()), localized("batch.export.status_saving"));
    EXPECT_EQ(text(progress->rows()[1]->statusWord()), localized("batch.export.status_waiting"));
    EXPECT_EQ(text(progress->rows()[1]->detail()), localized("batch.export.full_resolution"));
    EXPECT_FALSE(h.view->closeButton()->isVisible());
    // Clicks the disabled button anyway, to show that nothing is sent and not merely that it looks
    // disabled.
    click(progress->stopButton());
    h.settle();
    EXPECT_TRUE(h.sentOf<act::stopTapped>().empty());
}

TEST(BatchExportView, AfterAStopContinueNamesTheWaitingItemsAndDoneCloses) {
    Harness h;
    h.runsReducer = false;
    h.open(inPhase(h.probed(Harness::clips(3)), Phase::stopped, {Status::done(), Status::waiting(), Status::waiting()}));
    BatchExportProgressSection* progress = h.view->progress();
    EXPECT_TRUE(h.view->closeButton()->isVisible());
    EXPECT_EQ(text(h.view->title()), localized("batch.export.title_stopped"));
    // The number is that of the waiting items: one done and two waiting gives 2, not 3.
    EXPECT_EQ(text(progress->continueButton()), formatLocalized(localized("batch.export.continue_clips"), {"2"}));
    click(progress->continueButton());
    h.settle();
    EXPECT_EQ(h.sentOf<act::continueTapped>().size(), 1u);

    // The state is frozen, so Continue has left the sheet in the stopped phase and Done can still
    // be pressed. Done hides the sheet at once, but `closeTapped` follows only after the 300 ms
    // delay.
    click(progress->stoppedDoneButton());
    h.settle();
    EXPECT_FALSE(h.view->isShown());
    h.clock.advance(std::chrono::milliseconds(300));
    h.settle();
    EXPECT_EQ(h.sentOf<act::closeTapped>().size(), 1u);
}

TEST(BatchExportView, TheEndOffersRetryOnlyAfterAFailure) {
    // The first clip is done in both cases, so the second clip's status alone decides the title
    // and whether retry is offered.
    struct Case {
        Status second;
        const char* title;
        bool retry;
    };
    for (const Case& c : {Case{Status::failed("x"), "batch.export.title_finished", true},
                          Case{Status::done(), "batch.export.title_exported", false}}) {
        SCOPED_TRACE(c.title);
        Harness h;
        h.runsReducer = false;
        h.open(inPhase(h.probed(Harness::clips(2)), Phase::finished, {Status::done(), c.second}));
        BatchExportProgressSection* progress = h.view->progress();
        EXPECT_EQ(text(h.view->title()), localized(c.title));
        EXPECT_TRUE(progress->finishedDoneButton()->isVisible());
        EXPECT_FALSE(progress->stopButton()->isVisible());
        EXPECT_EQ(progress->retryButton()->isVisible(), c.retry);
        // A failed clip counts as finished work, so the overall bar is full in both cases.
        EXPECT_DOUBLE_EQ(progress->overallBar()->value(), 1.0);
        if (c.retry) {
            click(progress->retryButton());
            h.settle();
            EXPECT_EQ(h.sentOf<act::retryFailedTapped>().size(), 1u);
        }
        click(progress->finishedDoneButton());
        // No `settle()` is needed before this: the click itself starts the closing delay.
        h.clock.advance(std::chrono::milliseconds(300));
        h.settle();
        EXPECT_EQ(h.sentOf<act::closeTapped>().size(), 1u);
    }
}

TEST(BatchExportView, ALongRunScrollsItsListWithinItsLimit) {
    Harness h;
    h.runsReducer = false;
    // Twelve rows need more height than allowed, so the list stops exactly at its maximum; the two
    // rows below stay under it.
    h.open(inPhase(h.probed(Harness::clips(12)), Phase::running, {}));
    EXPECT_EQ(h.view->progress()->list()->height(), BatchExportProgressSection::maximumListHeight);
    Harness few;
    few.runsReducer = false;
    few.open(inPhase(few.probed(Harness::clips(2)), Phase::running, {}));
    EXPECT_LT(few.view->progress()->list()->height(), BatchExportProgressSection::maximumListHeight);
}

// ---- the frame ----

TEST(BatchExportView, AppearsOnceAndClosesAFractionOfASecondAfterTheCloseButton) {
    Harness h;
    h.open(h.probed(Harness::clips(1)));
    EXPECT_EQ(text(h.view->subtitle()), "Trip");
    EXPECT_EQ(h.view->closeButton()->accessibleName().toStdString(), localized("batch.export.close"));
    EXPECT_DOUBLE_EQ(h.view->backdropOpacity(), 0.35);
    // `open()` has already cleared whatever the first show sent. An empty record after hiding and
    // showing again means `onAppear` was not repeated.
    h.view->hide();
    h.view->show();
    h.settle();
    EXPECT_TRUE(h.sentOf<act::onAppear>().empty());

    click(h.view->closeButton());
    h.settle();
    EXPECT_FALSE(h.view->isShown());
    EXPECT_DOUBLE_EQ(h.view->backdropOpacity(), 0);
    // 299 ms and then 1 ms pin the delay to exactly 300 ms: nothing is sent just before it, and
    // one action on it.
    h.clock.advance(std::chrono::milliseconds(299));
    h.settle();
    EXPECT_TRUE(h.sentOf<act::closeTapped>().empty());
    h.clock.advance(std::chrono::milliseconds(1));
    h.settle();
    EXPECT_EQ(h.sentOf<act::closeTapped>().size(), 1u);
    EXPECT_DOUBLE_EQ(h.view->presentedOffset(), BatchExportView::hiddenOffset);
    // The card's top is at or below the view's bottom edge, so it is fully out of sight.
    EXPECT_GE(h.view->card()->y(), h.view->height());
    // Dismissing a sheet that has already closed must not close it twice. 400 ms is longer than
    // the closing delay, so a second action would have shown up by then.
    h.view->dismiss();
    h.clock.advance(std::chrono::milliseconds(400));
    h.settle();
    EXPECT_EQ(h.sentOf<act::closeTapped>().size(), 1u);
}

TEST(BatchExportView, TheCardFollowsADownwardDragAndSpringsBack) {
    Harness h;
    h.open(h.probed(Harness::clips(1)));
    QWidget* header = h.view->header();
    // Taken after the entrance has finished, so it is the card's true resting position.
    const int resting = h.view->card()->y();
    const QPointF start(header->width() / 4.0, 12);
    const QPointF global = header->mapToGlobal(start);
    // Sends single events instead of using `dragHeader`, because the offset has to be read between
    // the moves.
    auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
        QMouseEvent event(type, start + offset, global + offset, Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(header, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, {0, 3}, Qt::LeftButton);
    EXPECT_EQ(h.view->dragOffset(), 0); // under the five-point threshold
    send(QEvent::MouseMove, {0, 60}, Qt::LeftButton);
    // Once the threshold is passed the offset is the full distance from the press, 60 and not 55.
    EXPECT_EQ(h.view->dragOffset(), 60);
    EXPECT_EQ(h.view->card()->y(), resting + 60);
    send(QEvent::MouseButtonRelease, {0, 60}, Qt::NoButton);
    // The offset is back to 0 on release, since 60 is too short to close the sheet. The card's
    // position is compared only after the spring has had its time.
    EXPECT_EQ(h.view->dragOffset(), 0);
    h.clock.advance(std::chrono::milliseconds(BatchExportView::springBackMilliseconds));
    h.settle();
    EXPECT_EQ(h.view->card()->y(), resting);
    EXPECT_TRUE(h.view->isShown());
}

TEST(BatchExportView, TheBackdropAndTheDragCloseOnlyTheOptions) {
    struct Case {
        Phase phase;
        double dy;
        bool closes;
    };
    // Pointer positions arrive in whole points here, so the first distance past 90 is 91.
    for (const Case c : {Case{Phase::options, 90, false}, Case{Phase::options, -120, false},
                         Case{Phase::options, 91, true}, Case{Phase::running, 200, false},
                         Case{Phase::finished, 200, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.phase) << " " << c.dy);
        Harness h;
        h.runsReducer = false;
        h.open(inPhase(h.probed(Harness::clips(1)), c.phase, {}));
        dragHeader(*h.view, c.dy);
        EXPECT_EQ(h.view->isShown(), !c.closes);
        // A closing drag keeps its offset, here 91. The others return to 0, whether they were too
        // short, went upwards or came in a phase that does not close.
        EXPECT_EQ(h.view->dragOffset(), c.closes ? c.dy : 0);
        h.clock.advance(std::chrono::milliseconds(300));
        h.settle();
        EXPECT_EQ(h.sentOf<act::closeTapped>().size(), c.closes ? 1u : 0u);
        EXPECT_DOUBLE_EQ(h.view->presentedOffset(), c.closes ? BatchExportView::hiddenOffset : 0);
        // The sheet has already gone in this case, so there is no backdrop left to try.
        if (c.closes) continue;
        // Sent to the view itself, near its top left corner, which is the backdrop. It closes the
        // options, while a running or finished batch stays up.
        click(h.view.get(), QPoint(10, 10));
        EXPECT_EQ(h.view->isShown(), c.phase != Phase::options);
    }
}

TEST(BatchExportView, TheLibraryAlertAnswersEachWayItCloses) {
    using Choice = BatchExportViewServices::AlertChoice;
    // `dismissals` is the number of `libraryAccessAlertDismissed` actions: two after either button
    // and one when the alert is closed without a choice. The reducer therefore has to accept a
    // repeated dismissal, and the flag must still end up false.
    struct Case {
        Choice choice;
        std::size_t dismissals;
        int settings;
    };
    for (const Case c : {Case{Choice::openSettings, 2, 1}, Case{Choice::cancel, 2, 0}, Case{Choice::closed, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        Harness h;
        h.alertChoice = c.choice;
        // Set before `open()`, so the fake machine refuses access from the start.
        h.machine.authorized = false;
        h.open(h.probed(Harness::photos(1)));
        // Export asks for access; the refusal raises the alert.
        click(h.view->footer()->exportButton());
        h.settle();
        // `settle()` ends by flushing the kit clock, and anything sent in that flush waits on the
        // executor. The second call handles it, so the alert's answers are in the record before
        // they are counted.
        h.settle();
        EXPECT_EQ(h.sentOf<act::libraryAccessResolved>().size(), 1u);
        ASSERT_EQ(h.alerts->size(), 1u);
        EXPECT_EQ(h.alerts->front().title, localized("batch.export.library_alert_title"));
        EXPECT_EQ(h.alerts->front().openSettingsTitle, localized("batch.export.open_settings"));
        EXPECT_EQ(h.alerts->front().cancelTitle, localized("paywall.button.cancel"));
        EXPECT_EQ(h.sentOf<act::libraryAccessAlertDismissed>().size(), c.dismissals);
        EXPECT_EQ(*h.settingsOpened, c.settings);
        EXPECT_FALSE(h.state().showsLibraryAccessAlert());
    }
}

TEST(BatchExportView, ComingBackToTheAppMeasuresTheSpaceAgain) {
    Harness h;
    h.runsReducer = false;
    h.open(h.probed(Harness::photos(1)));
    NotificationCenter::defaultCenter().post(applicationDidBecomeActiveNotification);
    h.settle();
    EXPECT_EQ(h.sentOf<act::refreshDiskSpace>().size(), 1u);
    // The store outlives the view here, so an observer left registered would still be able to
    // send. The unchanged count below shows that destroying the view ends the observation.
    h.view.reset();
    NotificationCenter::defaultCenter().post(applicationDidBecomeActiveNotification);
    h.settle();
    EXPECT_EQ(h.sentOf<act::refreshDiskSpace>().size(), 1u);
}

TEST(BatchExportView, TheOptionsScrollOnlyWhenTheWindowIsTooShort) {
    Harness tall;
    tall.open(tall.probed(Harness::clips(2)), QSize(420, 1400));
    EXPECT_FALSE(tall.view->isOptionsScrolling());
    EXPECT_LE(tall.view->card()->geometry().bottom(), tall.view->height());
    Harness shortWindow;
    // The same two clips in a window 300 points high. The options scroll, and the card still keeps
    // the margin above it instead of growing past the top.
    shortWindow.open(shortWindow.probed(Harness::clips(2)), QSize(420, 300));
    EXPECT_TRUE(shortWindow.view->isOptionsScrolling());
    EXPECT_GE(shortWindow.view->card()->y(), BatchExportView::topMargin);
}

// Widget grab: a left-out tile shows its picture faded under the dark badge.
TEST(BatchExportView, ALeftOutTileIsDrawnFaded) {
    // No harness is built in this test, and Qt widgets cannot be created before the application
    // object exists.
    test::kitApplication();
    PixelBuffer white(8, 8);
    std::fill(white.rgba.begin(), white.rgba.end(), 1.0f);
    const SharedImage picture = std::make_shared<const PixelBuffer>(std::move(white));
    // Draws a tile over black and returns the brightness of one pixel, so any transparency in the
    // picture shows up as a darker value.
    auto centre = [&](bool included) {
        BatchExportItemTile tile;
        tile.setPreview(picture);
        tile.setIncluded(included);
        QImage image(tile.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // `DrawWindowBackground` is left out of the flags, so the tile's window background does
        // not cover the black fill.
        tile.render(&image, {}, {}, QWidget::DrawChildren);
        return image.pixelColor(QPoint(tile.width() / 2, tile.height() / 3)).valueF();
    };
    EXPECT_GT(centre(true), 0.9);
    // A left-out tile has a content opacity of 0.3, and white at 0.3 over black is about 0.3, well
    // under the limit. The included tile stays close to 1.
    EXPECT_LT(centre(false), 0.5);
}

// Widget grab: the finished card draws its symbols and the retry control.
TEST(BatchExportView, TheFinishedCardDrawsItsRows) {
    Harness h;
    h.runsReducer = false;
    h.open(inPhase(h.probed(Harness::clips(2)), Phase::finished, {Status::done(), Status::failed("x")}));
    const QImage image = h.view->card()->grab().toImage();
    const BatchExportProgressRow* failed = h.view->progress()->rows()[1];
    const QPoint symbol = failed->symbol()->mapTo(h.view->card(), QPoint(3, 8));
    // The grabbed image is in device pixels while `symbol` is in widget points. On a screen with
    // ratio 2 the point (30, 80) is pixel (60, 160).
    const QColor red = image.pixelColor(symbol * image.devicePixelRatio());
    // The limits are loose because the edges of the symbol are blended with what lies behind:
    // strong red with clearly less green is enough to recognise the failure symbol.
    EXPECT_GT(red.redF(), 0.8);
    EXPECT_LT(red.greenF(), 0.6);
}

} // namespace
} // namespace tw
