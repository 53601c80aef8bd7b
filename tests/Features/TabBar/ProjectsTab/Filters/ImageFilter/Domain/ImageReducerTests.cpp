/*
 * Drives the editor's reducer through a TestStore and checks state changes and follow-up actions
 * for panel events, exporting, the save-preset prompt and leaving the editor. The store is
 * exhaustive unless told otherwise: a state change has to be written in the closure of the send or
 * receive that causes it, and follow-up actions are received in the order they arrive. Most tests
 * use the logging panel, so what they see is the editor's own doing, and the real panel is used
 * where its answer is part of the path. Defaults, permission and initial state are set before the
 * store is built.
 */
#include "ImageFilterTestSupport.h"

#include "App/Analytics/Analytics.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using State = ImageReducerState;
using Action = ImageReducerAction;
namespace ia = image_action;
namespace pa = PanelActions;

Action panel(PanelReducerAction action) { return Action{ia::panel{std::move(action)}}; }

// Matches on the panel case and ignores its payload. Without such a check, receiving ia::panel
// would accept whichever panel action came.
template <class Case>
auto panelCase() {
    return [](const ia::panel& p) { return is<Case>(p.action); };
}

// The editor as it opens on a photo with this exposure already stored.
void addExposure(State& state, double intensity) {
    // Changes the panel's own edit list and not the stored project's, which is what lets the
    // leaving tests see the grade being written into the project. If the list has no exposure
    // entry, nothing changes.
    state.modify(State::panelStateKey, [&](PanelReducerState& p) {
        p.modify(PanelReducerState::editCollectionKey, [&](std::vector<EditCollection>& edits) {
            for (auto& e : edits)
                if (e.option == EditOption::exposure) e.intensity = intensity;
        });
    });
    // Has to follow the change above, since it is derived from the panel state; the editor then
    // starts with this grade counted as already shown.
    state.shownGrade = PhotoGrade::of(state.panelState());
}

TEST(ImageReducerComposition, CountersAreReadFromTheSharedUserDefaults) {
    ImageFixture f;
    ASSERT_TRUE(f.defaults.setBool("didShowSavePresetPrompt", true));
    ASSERT_TRUE(f.defaults.setInteger("exportsStartedCount", 7));
    const State state = f.state();
    EXPECT_TRUE(state.didShowSavePresetPrompt.wrappedValue());
    EXPECT_EQ(state.exportsStartedCount.wrappedValue(), 7);

    // A second fixture has its own folder and defaults file, so it shows the values used when
    // nothing is stored: false and 0.
    ImageFixture fresh;
    EXPECT_FALSE(fresh.state().didShowSavePresetPrompt.wrappedValue());
    EXPECT_EQ(fresh.state().exportsStartedCount.wrappedValue(), 0);
}

TEST(ImageReducerComposition, PanelActionsReachThePanelAndOnlyThePanelCasesTheEditorKnowsGetAnAnswer) {
    ImageFixture f;
    ImageStore store(f.state(), f.loggingPanel(), f.options());
    // Both actions reach the panel, but neither gets an answer from the editor: true means the
    // slider is still being dragged. The exhaustive store would report a follow-up action left
    // unreceived.
    store.send(panel(pa::selectFilter{std::nullopt}));
    store.send(panel(pa::sliderFilterIntensityChanged{true}));
    EXPECT_EQ(f.panelLog->taken(), (std::vector<std::string>{"selectFilter", "sliderFilterIntensityChanged"}));

    // Letting go of the look slider saves.
    store.send(panel(pa::sliderFilterIntensityChanged{false}));
    store.receive<ia::panel>(panelCase<pa::save>());
    // taken() empties the log, so this list holds only what came after the first check. The save
    // is in it because the editor's answer is sent through the panel too.
    EXPECT_EQ(f.panelLog->taken(), (std::vector<std::string>{"sliderFilterIntensityChanged", "save"}));
}

TEST(ImageReducerComposition, ThePanelsSaveAndErrorReachTheEditorThroughTheRealPanel) {
    ImageFixture f;
    // The real panel is needed here, because the logging one returns no effect and so would pass
    // neither the project nor the error on to the editor.
    ImageStore store(f.state(), f.realPanel(), f.options());
    const ProjectData saved = photoProject("saved");
    store.send(panel(pa::saveProject{saved}));
    store.receive<ia::projectSaved>([&](const ia::projectSaved& s) { return s.value.id == saved.id; });

    store.send(panel(pa::showErrorAlert{"Title", "Message"}));
    store.receive<ia::showError>(
        [](const ia::showError& e) { return e.value.title() == "Title" && e.value.text() == "Message"; },
        [](State& s) {
            s.set(State::alertKey, State::Alert(ImageAlert{"Title", "Message",
                                                           {{localized("video.button.ok"), ImageAlert::Role::cancel}}}));
        });
    // Any alert action closes it, although the editor itself ignores them all.
    store.send(Action{ia::alert{Presented<ImageAlert::Action>{ImageAlert::Action::cancel}}},
               [](State& s) { s.set(State::alertKey, State::Alert()); });
}

TEST(ImageReducerPanelEvents, APreviewFromThePanelIsShown) {
    ImageFixture f;
    ImageStore store(f.state(), f.loggingPanel(), f.options());
    const Image preview = Image::fromPixels(PixelBuffer(4, 3));
    // The logging panel does not store the preview, so only the editor's own field changes.
    // Showing the original afterwards flips a flag and leaves that preview in place.
    store.send(panel(pa::previewImageUpdated{preview}), [&](State& s) { s.set(State::previewImageKey, preview); });
    store.send(Action{ia::showOriginalImage{true}}, [](State& s) { s.set(State::showOriginalImageKey, true); });
    store.send(Action{ia::showOriginalImage{false}}, [](State& s) { s.set(State::showOriginalImageKey, false); });
}

TEST(ImageReducerPanelEvents, AnOlderRenderFinishingAfterANewerOneLeavesTheNewerShown) {
    ImageFixture f;
    ImageStore store(f.state(), f.realPanel(), f.options());
    // Both pictures have the same size, so only their identity tells them apart in the last check.
    const Image newer = Image::fromPixels(PixelBuffer(4, 3));
    const Image older = Image::fromPixels(PixelBuffer(4, 3));
    store.send(panel(pa::previewImageUpdated{newer, 2}), [&](State& s) {
        s.modify(State::panelStateKey, [&](PanelReducerState& p) { p.currentFilteredPreview = newer; });
        s.set(State::previewImageKey, newer);
    });
    // The second value orders the renders. 1 arrives after 2 and is ignored, and the missing
    // closure states that neither the panel nor the editor changes.
    store.send(panel(pa::previewImageUpdated{older, 1}));
    EXPECT_TRUE(store.state().previewImage()->isSameImage(newer));
}

TEST(ImageReducerExport, ASinglePhotoIsRenderedReportedAndHandedToTheExport) {
    ImageFixture f;
    State initial = f.state();
    const ProjectData project = initial.panelState().project();
    ImageStore store(std::move(initial), f.loggingPanel(), f.options());
    // One tap sets off the whole chain below. No prompt interrupts it, because the defaults are
    // fresh and the photo has no added edits.
    store.send(Action{ia::saveButtonTapped{}});
    store.receive<ia::continueExport>();
    store.receive<ia::exportThisClip>();
    // The preview is the render itself: at 8x6 it is smaller than the 40x30 photo in the editor,
    // so it is not reduced. The edit date stays as it was, so exporting alone does not mark the
    // project as edited.
    store.receive<ia::projectSaved>([&](const ia::projectSaved& s) {
        return s.value.id == project.id && s.value.previewImage == f.rendered.pixels &&
               s.value.editDate == project.editDate;
    });
    store.receive<ia::navigateToExport>(
        [&](const ia::navigateToExport& n) {
            return n.image.isSameImage(f.rendered) && n.sourceImageURL == project.type.url() &&
                   n.baseLog == CurrentBaseLog::regular;
        },
        [&](State&) {});
    EXPECT_EQ(f.defaults.integer("exportsStartedCount"), 1);
}

TEST(ImageReducerExport, WithoutAddPermissionOneGenericErrorAndNothingElse) {
    // A permission not yet decided is treated like a refusal at this point, with one error and no
    // project saved.
    for (auto status : {PhotoAuthorizationStatus::denied, PhotoAuthorizationStatus::restricted,
                        PhotoAuthorizationStatus::notDetermined}) {
        ImageFixture f;
        f.authorization = status;
        ImageStore store(f.state(), f.loggingPanel(), f.options());
        store.send(Action{ia::exportThisClip{}});
        store.receive<ia::showError>(
            [](const ia::showError& e) {
                return e.value.title() == localized("error.generic.title") &&
                       e.value.text() == localized("error.generic.message");
            },
            [](State& s) {
                s.set(State::alertKey,
                      State::Alert(ImageAlert{localized("error.generic.title"), localized("error.generic.message"),
                                              {{localized("video.button.ok"), ImageAlert::Role::cancel}}}));
            });
    }
    // Limited access is enough for adding a photo, so the export goes through as with full access.
    ImageFixture limited;
    limited.authorization = PhotoAuthorizationStatus::limited;
    ImageStore store(limited.state(), limited.loggingPanel(), limited.options());
    store.send(Action{ia::exportThisClip{}});
    store.receive<ia::projectSaved>();
    store.receive<ia::navigateToExport>();
}

TEST(ImageReducerExport, APhotoThatCannotBeARenderSourceExportsNothing) {
    ImageFixture f;
    State state = f.state();
    // An empty image gives no render source, so the export ends without an action or an alert, and
    // the exhaustive store confirms the silence.
    state.set(State::imageKey, BitmapImage{});
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    store.send(Action{ia::exportThisClip{}});
}

TEST(ImageReducerExport, TheSaveEventNamesTheLookEffectsAndAdjustments) {
    ImageFixture f;
    {
        // The inner scope ends this store before the second one is built, so the plain export's
        // event is at index 0 and the graded one's at index 1.
        ImageStore store(f.state(), f.loggingPanel(), f.options());
        store.send(Action{ia::exportThisClip{}});
        store.receive<ia::projectSaved>();
        store.receive<ia::navigateToExport>();
    }
    State graded = f.state();
    graded.modify(State::panelStateKey, [](PanelReducerState& p) {
        // With these values bloom at 40 is the only effect, since grain is negative. Exposure at
        // -20 and vignette at 30 are the adjustments.
        p.set(PanelReducerState::selectedFilterKey, namedLook("Noir"));
        p.modify(PanelReducerState::editCollectionKey, [](std::vector<EditCollection>& edits) {
            for (auto& e : edits) {
                if (e.option == EditOption::exposure) e.intensity = -20; // negative still counts as an adjustment
                if (e.option == EditOption::vignette) e.intensity = 30;  // an adjustment, never an effect
                if (e.option == EditOption::bloom) e.intensity = 40;
                if (e.option == EditOption::grain) e.intensity = -5; // effects need a positive intensity
            }
        });
    });
    {
        ImageStore store(std::move(graded), f.loggingPanel(), f.options());
        store.send(Action{ia::exportThisClip{}});
        store.receive<ia::projectSaved>();
        store.receive<ia::navigateToExport>();
    }
    // Taken for the rest of the test, since the recording service writes the list under this
    // mutex.
    std::lock_guard lock(f.analytics->mutex);
    ASSERT_EQ(f.analytics->events.size(), 2u);
    const Json& plain = f.analytics->events[0].second;
    EXPECT_EQ(f.analytics->events[0].first, Analytics::name(Analytics::saveTapped{}));
    // Without a look the filter is named NONE. Having no effects is reported as an absent value,
    // while having no adjustments is an empty list, so the two are not interchangeable.
    const Json expectedPlain = Analytics::parameters(Analytics::saveTapped{
        .isVideo = false, .filterData = "NONE", .effects = std::nullopt, .adjustments = std::vector<std::string>{}});
    EXPECT_EQ(plain, expectedPlain);
    const Json expectedGraded = Analytics::parameters(Analytics::saveTapped{
        .isVideo = false,
        .filterData = "Noir",
        .effects = std::vector<std::string>{std::string(name(EditOption::bloom))},
        .adjustments = std::vector<std::string>{std::string(name(EditOption::exposure)),
                                                std::string(name(EditOption::vignette))}});
    EXPECT_EQ(f.analytics->events[1].second, expectedGraded);
}

TEST(ImageReducerSavePrompt, ThePromptWaitsForTwoExportsAndEditsAndShowsOnce) {
    struct Case {
        int exportsStarted;
        bool edits;
        bool shownBefore;
        bool prompts;
    };
    // All three conditions have to hold. One earlier export is too few, two without edits do not
    // prompt, and a prompt shown before is not repeated. The case with five exports shows that two
    // is a minimum and not an exact count.
    for (const Case c : {Case{1, true, false, false}, Case{2, false, false, false}, Case{2, true, true, false},
                         Case{2, true, false, true}, Case{5, true, false, true}}) {
        SCOPED_TRACE(c.exportsStarted);
        ImageFixture f;
        ASSERT_TRUE(f.defaults.setInteger("exportsStartedCount", c.exportsStarted));
        ASSERT_TRUE(f.defaults.setBool("didShowSavePresetPrompt", c.shownBefore));
        State state = f.state();
        if (c.edits) addExposure(state, 10);
        // Not exhaustive, because the cases without a prompt run on into the full export, which
        // other tests check step by step.
        ImageStore store(std::move(state), f.loggingPanel(), {.dependencies = f.options().dependencies,
                                                              .equal = sameEditor, .exhaustive = false});
        if (!c.prompts) {
            // Going straight on to continueExport is the proof that no prompt came up; the actions
            // after it are skipped.
            store.send(Action{ia::saveButtonTapped{}});
            store.receive<ia::continueExport>();
            store.skipReceivedActions();
            store.finish();
            continue;
        }
        store.send(Action{ia::saveButtonTapped{}}, [](State& s) { s.set(State::showsSavePresetPromptKey, true); });
        // Stored at once, even if the user leaves without answering.
        EXPECT_EQ(f.defaults.boolValue("didShowSavePresetPrompt"), true);
        store.finish();
    }
}

TEST(ImageReducerSavePrompt, AcceptingOpensTheSheetAndItsEndContinuesTheExportEvenWhenDismissed) {
    ImageFixture f;
    ASSERT_TRUE(f.defaults.setInteger("exportsStartedCount", 2));
    State state = f.state();
    addExposure(state, 10);
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    store.send(Action{ia::saveButtonTapped{}}, [](State& s) { s.set(State::showsSavePresetPromptKey, true); });
    // The prompt closes and a flag remembers that an export is waiting for the sheet to end,
    // because the sheet is opened by the panel and nothing else links the two.
    store.send(Action{ia::savePresetPromptAccepted{}}, [](State& s) {
        s.set(State::showsSavePresetPromptKey, false);
        s.set(State::exportsAfterPresetSheetKey, true);
    });
    store.receive<ia::panel>(panelCase<pa::savePresetButtonTapped>());
    // The logging panel opens no sheet, so the test sends the dismissal itself. The flag is
    // cleared in the same step, so a later dismissal would not start a second export.
    store.send(panel(pa::dismissSavePresetSheet{}), [](State& s) { s.set(State::exportsAfterPresetSheetKey, false); });
    store.receive<ia::continueExport>();
    store.receive<ia::exportThisClip>();
    store.receive<ia::projectSaved>();
    store.receive<ia::navigateToExport>();
    // The interrupted tap counts as one export in all, taking the counter from 2 to 3.
    EXPECT_EQ(f.defaults.integer("exportsStartedCount"), 3);
}

TEST(ImageReducerSavePrompt, DecliningContinuesAndASheetOpenedFromThePanelExportsNothing) {
    ImageFixture f;
    State state = f.state();
    // The prompt is put on screen directly, which avoids setting up the export count and edits
    // that would lead to it.
    state.set(State::showsSavePresetPromptKey, true);
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    // No export is waiting for the sheet here, so saving a preset gets no answer from the editor.
    // The actions received below all come from declining.
    store.send(panel(pa::presetSaved{PresetData{}}));
    store.send(Action{ia::savePresetPromptDeclined{}}, [](State& s) { s.set(State::showsSavePresetPromptKey, false); });
    store.receive<ia::continueExport>();
    store.receive<ia::exportThisClip>();
    store.receive<ia::projectSaved>();
    store.receive<ia::navigateToExport>();
}

TEST(ImageReducerLeaving, BackSendsTheProjectWithItsGradeWrittenIn) {
    ImageFixture f;
    State state = f.state();
    addExposure(state, 25);
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    store.send(Action{ia::popToBack{}});
    // The exposure was set only in the panel's list, so finding 25 in the project shows that
    // leaving wrote it in. The entry is checked before it is dereferenced.
    store.receive<ia::projectSaved>([](const ia::projectSaved& s) {
        const auto exposure = EditCollection::entry(EditOption::exposure, s.value.editCollection);
        return exposure && exposure->intensity == 25 && s.value.editDate == ImageFixture::fixedDate();
    });
}

TEST(ImageReducerLeaving, DisappearingWritesTheGradeHandsItOnAndFreesMemory) {
    ImageFixture f;
    State state = f.state();
    addExposure(state, 25);
    // This preview is already in the project, and no filtered preview exists that could replace
    // it.
    const SharedImage oldPreview = solidImage(2, 2);
    state.modify(State::panelStateKey, [&](PanelReducerState& p) {
        p.modify(PanelReducerState::projectKey, [&](ProjectData& project) { project.previewImage = oldPreview; });
    });
    state.set(State::previewImageKey, Image::fromPixels(PixelBuffer(2, 2)));
    state.set(State::originalImageKey, f.photo());
    // A value other than the 100 expected at the end, so the last check can tell that leaving
    // resets the shared loader.
    f.loader.loader().intensity = 40;
    ImageStore store(std::move(state), f.loggingPanel(), f.options());

    // The grade and date go into the project before the pictures are released. The panel drops its
    // original and resized images, and the editor its preview and original. The editor's main
    // image is not listed, so it has to stay unchanged.
    store.send(Action{ia::onDisappear{}}, [](State& s) {
        s.modify(State::panelStateKey, [](PanelReducerState& p) {
            ProjectData project = p.project();
            project.editDate = ImageFixture::fixedDate();
            project.editCollection = p.editCollection();
            p.set(PanelReducerState::projectKey, project);
            p.set(PanelReducerState::resizedImageKey, nullptr);
            p.set(PanelReducerState::originalImageKey, nullptr);
        });
        s.set(State::previewImageKey, std::nullopt);
        s.set(State::originalImageKey, std::nullopt);
    });
    // Without a filtered preview the project keeps the preview it had.
    store.receive<ia::projectSaved>([&](const ia::projectSaved& s) {
        return s.value.previewImage == oldPreview && s.value.editDate == ImageFixture::fixedDate();
    });
    // The panel is told last, after the project has been handed on.
    store.receive<ia::panel>(panelCase<pa::onDisappear>());
    EXPECT_EQ(f.loader.loader().intensity.load(), 100.0);
}

} // namespace
} // namespace tw::test
