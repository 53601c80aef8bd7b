/*
 * Runs the export reducer inside a TestStore and checks how actions change the state, which
 * further actions follow and what reaches the outside world. A lambda passed to send or receive
 * writes the expected change, and a call without one expects the state to stay as it was. Outside
 * effects are read from three places the fixture shares with the reducer: the recorded calls, the
 * stored defaults and files on disk. The LUT loader is watched through a pointer taken from the
 * state before the store owns it.
 */
#include "ExportFixture.h"
#include "Rendering/Masks/BrushRasterCache.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = export_action;
using Action = ExportAction;
using State = ExportState;
using Store = TestStore<State, Action>;

// Builds the one-button alert that the reducer is expected to show. The button has the cancel role
// in both uses, so only the action tells a plain close from a trip to the settings.
State::Alert okAlert(std::string title, std::string message, ExportAlertAction action) {
    return State::Alert(ExportAlert{std::move(title), std::move(message), {{"OK", ExportAlert::Role::cancel, action}}});
}

TEST(ExportReducer, TagShareAndNavigationRequests) {
    test::ExportFixture f;
    {
        Store store(f.photoState(), ExportReducer::body(), f.options());
        store.send(Action{act::copyTagTapped{}}, [](State& s) { s.set(State::didCopyTagKey, true); });
        // The flag is already true after the first tap, so no change is expected here, yet the
        // call list below shows that the copy and the haptic run again.
        store.send(Action{act::copyTagTapped{}});
        store.send(Action{act::shareTapped{}}, [](State& s) { s.set(State::showActivitySheetKey, true); });
        store.send(Action{act::hideActivitySheet{}}, [](State& s) { s.set(State::showActivitySheetKey, false); });
        store.send(Action{act::createNewProjectTapped{}});
        store.receive<act::navigateToProjects>();
        store.send(Action{act::closeTapped{}});
        store.receive<act::navigateBack>();
        store.send(Action{BindingAction<State>::set(State::showAlertKey, true)},
                   [](State& s) { s.set(State::showAlertKey, true); });
        store.finish();
    }
    // Only the two copy taps leave calls behind, and the copy comes before its haptic both times.
    EXPECT_EQ(f.calls->taken(), (std::vector<std::string>{"copy @tintwellapp #tintwell", "haptic light",
                                                           "copy @tintwellapp #tintwell", "haptic light"}));
}

TEST(ExportReducer, RateUsIsRememberedForLaterFlows) {
    test::ExportFixture f;
    Store store(f.photoState(), ExportReducer::body(), f.options());
    store.send(Action{act::showRateUs{}}, [](State& s) { s.set(State::showRateUsKey, true); });
    store.finish();
    EXPECT_EQ(f.defaults.boolValue("reviewAsked"), true);
    // A state built afterwards, and for the other kind of flow, reads the flag from the same
    // defaults, so the answer outlives the flow that asked.
    EXPECT_TRUE(f.videoState().reviewAsked.wrappedValue());
}

TEST(ExportReducer, NothingToSaveDoesNothing) {
    test::ExportFixture f;
    State video = f.videoState();
    video.set(State::videoQualityKey, std::nullopt); // neither a quality nor pro settings
    Store store(std::move(video), ExportReducer::body(), f.options());
    store.send(Action{act::saveVideo{}});
    store.send(Action{act::savePhoto{}}); // no filtered image
    store.finish();

    State empty = f.photoState();
    // Without a filtered image a photo session has nothing to write, so starting it must neither
    // change the state nor send a follow-up action.
    empty.set(State::filteredImageKey, std::nullopt);
    Store none(std::move(empty), ExportReducer::body(), f.options());
    none.send(Action{act::startSaveSession{}});
    none.finish();
}

TEST(ExportReducer, EndsReleaseTheRenderResources) {
    test::ExportFixture f;
    State state = f.videoState();
    // Copy the shared pointer before the state is moved into the store; afterwards the local state
    // can no longer be relied on to hold it.
    const auto loader = state.lutLoader;
    Store store(std::move(state), ExportReducer::body(), f.options());
    // Progress has to leave zero first, otherwise the reset made by exportInterrupted would not
    // show up as a change.
    store.send(Action{act::updateProgress{0.4f}}, [](State& s) { s.set(State::exportProgressKey, 0.4f); });
    loader->intensity = 65;
    // This cache is shared by the whole process, so the entry is put in here to give the count of
    // 0 below something to prove.
    BrushRasterCache::shared().insert("stroke", {}, Image(), 1);
    store.send(Action{act::exportInterrupted{}}, [](State& s) { s.set(State::exportProgressKey, 0.0f); });
    EXPECT_EQ(loader->intensity, 100.0);
    EXPECT_EQ(BrushRasterCache::shared().count(), 0u);

    // The previous ending already restored 100, so the value is moved away again; without this the
    // next check would pass even if exportComplete did nothing.
    loader->intensity = 65;
    store.send(Action{act::exportComplete{}}, [](State& s) { s.set(State::isExportedKey, true); });
    EXPECT_EQ(loader->intensity, 100.0);

    loader->intensity = 65;
    store.send(Action{act::stopSession{}});
    EXPECT_EQ(loader->intensity, 100.0);
    store.finish();
}

TEST(ExportReducer, LeavingDeletesTheWrittenMovieUnlessACancelIsUnderWay) {
    test::ExportFixture f;
    std::filesystem::create_directories(f.documents());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the reducer is asked to delete it.
    std::ofstream(f.movie()) << "movie";
    State state = f.videoState();
    const auto loader = state.lutLoader;
    Store store(std::move(state), ExportReducer::body(), f.options());
    store.send(Action{act::setExporterVideoURL{f.movie()}}, [&](State& s) { s.set(State::exporterVideoURLKey, f.movie()); });
    loader->intensity = 65;
    loader->isCancelRequested = true;
    // With a cancel requested, leaving still deletes the movie and clears its URL, but the loader
    // keeps its 65.
    store.send(Action{act::navigateBack{}}, [](State& s) { s.set(State::exporterVideoURLKey, std::nullopt); });
    EXPECT_FALSE(std::filesystem::exists(f.movie()));
    EXPECT_EQ(loader->intensity, 65.0);
    loader->isCancelRequested = false;
    // The URL is already gone, so the state does not change this time; with the cancel flag
    // lowered, the intensity returns to 100.
    store.send(Action{act::navigateBack{}});
    EXPECT_EQ(loader->intensity, 100.0);
    store.finish();
}

TEST(ExportReducer, MediaServicesResetShowsItsOwnAlertAndReturnsToTheStart) {
    test::ExportFixture f;
    Store store(f.videoState(), ExportReducer::body(), f.options());
    store.send(Action{act::updateProgress{0.6f}}, [](State& s) { s.set(State::exportProgressKey, 0.6f); });
    // The domain and code select the media services text; the description "reset" does not reach
    // the alert.
    const ExportError reset{"AVFoundationErrorDomain", -11819, "reset", false};
    store.send(Action{act::parseSavingError{reset}}, [](State& s) { s.set(State::exportProgressKey, 0.0f); });
    store.receive<act::showError>([](State& s) {
        s.set(State::alertKey, okAlert("Video not saved", "Media services were reset", ExportAlertAction::cancel));
    });
    // The OK button only closes the alert.
    store.send(Action{act::alert{Presented<ExportAlertAction>{ExportAlertAction::cancel}}},
               [](State& s) { s.set(State::alertKey, State::Alert()); });
    // An empty error means that saving succeeded, so the same action leads to exportComplete
    // instead of an alert.
    store.send(Action{act::parseSavingError{std::nullopt}});
    store.receive<act::exportComplete>([](State& s) { s.set(State::isExportedKey, true); });
    store.finish();
    EXPECT_TRUE(f.calls->taken().empty());
}

TEST(ExportReducer, SavingErrorsExplainThemselvesOrAskForThePermission) {
    for (const bool authorised : {true, false}) {
        test::ExportFixture f;
        // The answer decides between two alerts for the same error, so it is replaced before the
        // store is built from the fixture's options.
        f.client.requestAddAuthorization = [authorised] { return authorised; };
        Store store(f.photoState(), ExportReducer::body(), f.options());
        // Progress is still 0 here, so going back to the start changes nothing, unlike in the
        // media services test. "Disk full" is not shown to the user either.
        store.send(Action{act::parseSavingError{ExportError{"ImageSaver", 1, "Disk full", false}}});
        store.receive<act::showError>([&](State& s) {
            s.set(State::alertKey, authorised ? okAlert("Photo not saved", "The library refused the file",
                                                        ExportAlertAction::cancel)
                                              : okAlert("No access", "Allow access in Settings",
                                                        ExportAlertAction::settings));
        });
        store.send(Action{act::alert{Presented<ExportAlertAction>{authorised ? ExportAlertAction::cancel
                                                                             : ExportAlertAction::settings}}},
                   [](State& s) { s.set(State::alertKey, State::Alert()); });
        store.finish();
        // Pressing OK opens the settings only when the permission was refused; with access granted
        // it just closes the alert.
        EXPECT_EQ(f.calls->taken(), authorised ? std::vector<std::string>{} : std::vector<std::string>{"settings"});
    }
}

} // namespace
} // namespace tw
