/*
 * Drives the export screen as a user would and checks what it shows, which actions it sends and
 * which outside services it calls; the sizing, layout and stroke helpers are also tested directly.
 * ScreenHarness joins a real store and view to a recording reducer, a hand-run executor and a test
 * clock, so work moves on only when a test settles it. A test calls open, brings the screen into a
 * phase by binding state fields, clicks or resizes, settles, and then reads the recorded actions
 * and calls. Since the reducer returns no effects, any follow-up seen here comes from the screen
 * itself.
 */
#include "Features/TabBar/ProjectsTab/Export/View/ExportLayout.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportPictureView.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportProgressStroke.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportTexts.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportView.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportingLabel.h"
#include "Features/TabBar/ProjectsTab/Export/View/RateUsCard.h"
#include "Features/TabBar/ProjectsTab/Export/View/TagPill.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Foundation/Localizer.h"
#include "Support/TemporaryDirectory.h"
#include "UI/BitmapImageConversion.h"
#include "UI/KitColors.h"
#include "UI/MainButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

namespace act = export_action;
using State = ExportState;
using Action = ExportAction;

// An export screen over a store whose reducer keeps every action and applies
// only bindings: the test moves the flow through its phases by binding the
// fields the reducer would set, and sees what the screen sends.
struct ScreenHarness {
    // Has to stay above defaults, whose initialiser uses this path; members are initialised in the
    // order of declaration.
    test::TemporaryDirectory folder{"tintwell-export-view"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    test::KitClock clock;
    // Store work waits here until settle runs it, so a check made before settle can miss actions
    // already sent.
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    // Shared with the reducer's lambda, so the list stays valid for whatever the store handles
    // after the view is gone.
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    std::vector<std::string> calls;
    std::vector<ExportViewServices::ShareRequest> shares;
    std::vector<ExportAlert> alerts;
    // What presentAlert returns. Empty stands for an alert closed without choosing a button.
    std::optional<ExportAlertAction> alertAnswer;
    // When set, the share service records the request and then reports this failure before it
    // returns.
    std::optional<FilterError> shareFailure;
    // Declared before the view, so the view, which is built over this store, is destroyed first.
    std::optional<Store<State, Action>> store;
    std::unique_ptr<ExportView> view;

    // Qt needs an application object before the first widget. Widgets are not made until open, so
    // creating it in the constructor body is early enough.
    ScreenHarness() { test::kitApplication(); }

    // The 4:3 shape matters: the layout test expects this picture to become 506 x 380.
    static BitmapImage picture() {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        return bitmapImage(image);
    }

    // The callbacks capture this, so a harness must stay where it was created once its view is
    // open.
    ExportViewServices services() {
        return {.dismiss = [this] { calls.push_back("dismiss"); },
                .requestReview = [this] { calls.push_back("review"); },
                .reportRateUs = [this](bool answer) { calls.push_back(answer ? "rated yes" : "rated no"); },
                .share =
                    [this](const ExportViewServices::ShareRequest& request, const auto& failed) {
                        shares.push_back(request);
                        if (shareFailure) failed(*shareFailure);
                    },
                .presentAlert = [this](const ExportAlert& alert) {
                    alerts.push_back(alert);
                    return alertAnswer;
                }};
    }

    // Passing false for show builds the view without letting it appear, for checks on the state
    // before the session starts.
    void open(bool show = true, BitmapImage photo = picture()) {
        State state = State::photo(std::move(photo), CurrentBaseLog::regular, folder / "source.jpg", defaults);
        Reducer<State, Action> recording([sent = sent](State& s, const Action& a) {
            // Recorded before the binding is applied, so actions the reducer otherwise ignores are
            // listed too.
            sent->push_back(a);
            if (auto* binding = tw::get_if<BindingAction<State>>(&a)) binding->apply(s);
            return Effect<Action>::none();
        });
        store.emplace(std::move(state), std::move(recording), StoreOptions{.executor = main});
        view = std::make_unique<ExportView>(*store, services(), nullptr, clock.scheduler);
        // 800 x 900 lies above both limits of the regular layout, 680 wide and 500 high, so tests
        // start there unless they resize.
        view->resize(800, 900);
        if (show) view->show();
        settle();
    }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        // Binds a field, lets the screen react and then forgets what was sent, the binding
        // included. Tests that need the screen's reaction to a binding must send it through the
        // store directly, because this clear would remove it.
        store->send(Action{BindingAction<State>::set(key, std::move(value))});
        settle();
        sent->clear();
    }

    void settle() {
        // Store work can queue widget work and the other way round, so the two are run in turn.
        // Three rounds bound the loop; a longer chain of reactions would need more.
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            test::KitClock::flush();
        }
    }

    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const Action& a : *sent) names.emplace_back(caseNameOf(a));
        return names;
    }

    template <class Key>
    std::optional<typename Key::Value> boundValue(Key key) const {
        // Returns the first value bound to this key, not the latest. Bindings of other fields give
        // no value and are passed over, and an empty result means the key was not bound since the
        // last clear.
        for (const Action& a : *sent)
            if (auto* b = tw::get_if<BindingAction<State>>(&a))
                if (auto* v = b->value(key)) return *v;
        return std::nullopt;
    }
};

using Strings = std::vector<std::string>;

TEST(ExportView, AppearingStartsTheSessionOnceAndWakesTheDots) {
    ScreenHarness h;
    h.open(false);
    // Before the screen first appears the dots are scaled to nothing.
    EXPECT_EQ(h.view->exportingLabel()->dotScales(), (std::array<double, 3>{0, 0, 0}));
    h.view->show();
    h.view->hide();
    h.view->show();
    h.settle();
    // Hiding ends the session, and showing the screen again does not start a second one.
    EXPECT_EQ(h.sentNames(), (Strings{"startSaveSession", "stopSession"}));
    EXPECT_EQ(h.view->exportingLabel()->dotScales(), (std::array<double, 3>{1, 1, 1}));
    // The dots pulse one after another.
    h.clock.advance(std::chrono::milliseconds(300));
    // After 300 ms the first dot is ahead of the second, and the third has not begun.
    EXPECT_GT(h.view->exportingLabel()->dotOpacity(0), h.view->exportingLabel()->dotOpacity(1));
    EXPECT_EQ(h.view->exportingLabel()->dotOpacity(2), 0);
}

TEST(ExportView, ExportingShowsProgressAndCancel) {
    ScreenHarness h;
    h.open();
    h.set(State::showLoadingKey, true);
    h.set(State::exportProgressKey, 0.5f);
    EXPECT_TRUE(h.view->exportingStatus()->isVisible());
    EXPECT_FALSE(h.view->successTitle()->isVisible());
    EXPECT_EQ(h.view->picture()->percentText(), QStringLiteral("50%"));
    EXPECT_FALSE(h.view->picture()->showsFinishedMark());
    EXPECT_TRUE(h.view->picture()->stroke()->isVisible());
    EXPECT_EQ(h.view->picture()->stroke()->progress(), 0.5f);
    EXPECT_TRUE(h.view->cancelButton()->isVisible());
    EXPECT_FALSE(h.view->actionBlock()->isVisible());
    // While exporting, the close button does not exist at all, whereas the action block exists but
    // is hidden.
    EXPECT_EQ(h.view->closeButton(), nullptr);

    QTest::mouseClick(h.view->cancelButton(), Qt::LeftButton);
    h.settle();
    // One click sends both actions, the cancel first. The dismiss call below is made by the
    // screen, as nothing in the recording reducer could cause it.
    EXPECT_EQ(h.sentNames(), (Strings{"cancelExport", "navigateBack"}));
    EXPECT_EQ(h.calls, (Strings{"dismiss"}));
}

TEST(ExportView, FinishedShowsTheMarkTheActionsAndTheCloseButton) {
    ScreenHarness h;
    h.open();
    h.set(State::isExportedKey, true);
    EXPECT_FALSE(h.view->exportingStatus()->isVisible());
    EXPECT_TRUE(h.view->successTitle()->isVisible());
    // Wide windows read the title's line-break markers as spaces; the caption keeps its breaks.
    EXPECT_EQ(h.view->successTitle()->text(), exportText("export.success.title", " "));
    // The marker is the two characters backslash and n as stored in the text, not a real line
    // break.
    EXPECT_FALSE(h.view->successTitle()->text().contains("\\n"));
    EXPECT_EQ(h.view->tagCaption()->text(), exportText("export.tag.caption"));
    EXPECT_TRUE(h.view->picture()->showsFinishedMark());
    EXPECT_FALSE(h.view->cancelButton()->isVisible());
    EXPECT_TRUE(h.view->actionBlock()->isVisible());
    // Must be an assertion that stops the test, because the click below would otherwise use a null
    // button.
    ASSERT_NE(h.view->closeButton(), nullptr);

    QTest::mouseClick(h.view->closeButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"navigateBack"}));
    EXPECT_EQ(h.calls, (Strings{"dismiss"}));
}

TEST(ExportView, PillAndNewProjectSendTheirActions) {
    ScreenHarness h;
    h.open();
    h.set(State::isExportedKey, true);
    EXPECT_FALSE(h.view->tagPill()->isCopied());
    QTest::mouseClick(h.view->tagPill(), Qt::LeftButton);
    QTest::mouseClick(h.view->newProjectButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"copyTagTapped", "createNewProjectTapped"}));
    // The recording reducer does not raise the flag on the tap, so it is bound here; the pill
    // takes its copied look from the state.
    h.set(State::didCopyTagKey, true);
    EXPECT_TRUE(h.view->tagPill()->isCopied());
}

TEST(ExportView, ShareWritesTheSheetFlagAndTheSheetEndsWithHide) {
    ScreenHarness h;
    h.open();
    h.set(State::isExportedKey, true);
    QTest::mouseClick(h.view->shareButton(), Qt::LeftButton);
    h.settle();
    // The click only binds the flag; the share request then follows from the flag, which is why
    // the next test can start a share without a click.
    EXPECT_EQ(h.boundValue(State::showActivitySheetKey), true);
    ASSERT_EQ(h.shares.size(), 1u);
    EXPECT_TRUE(h.shares[0].image);
    EXPECT_EQ(h.shares[0].metadataSourceURL, h.folder / "source.jpg");
    // The sheet's end is reported last, so the flag can be lowered and a later share can raise it
    // again.
    EXPECT_EQ(h.sentNames().back(), "hideActivitySheet");
    EXPECT_TRUE(h.alerts.empty());
}

TEST(ExportView, AFailedShareIsToldAndFlagged) {
    ScreenHarness h;
    h.open();
    h.shareFailure = FilterError::raw("Sharing failed", "The photo could not be prepared for sharing.");
    // Sent directly and not through set, which would clear the alert binding that is checked next.
    h.store->send(Action{BindingAction<State>::set(State::showActivitySheetKey, true)});
    h.settle();
    EXPECT_EQ(h.boundValue(State::showAlertKey), true);
    ASSERT_EQ(h.alerts.size(), 1u);
    EXPECT_EQ(h.alerts[0].title, "Sharing failed");
    EXPECT_EQ(h.alerts[0].message, "The photo could not be prepared for sharing.");
    EXPECT_EQ(h.shares.size(), 1u);
}

TEST(ExportView, RateUsAnswersCloseTheCardAndReport) {
    struct Case {
        const char* name;
        // A pointer to the getter, not to a button, since the card does not exist until the
        // harness in the loop has opened its view.
        QAbstractButton* (RateUsCard::*button)() const;
        Strings calls;
    };
    // "Yes" asks for a review and then reports the answer, "no" only reports, and closing does
    // neither. All three lower the flag and hide the card.
    for (const Case& c : {Case{"yes", &RateUsCard::yesButton, {"review", "rated yes"}},
                          Case{"no", &RateUsCard::noButton, {"rated no"}},
                          Case{"close", &RateUsCard::closeButton, {}}}) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.open();
        EXPECT_FALSE(h.view->rateUs()->isVisible());
        h.set(State::showRateUsKey, true);
        ASSERT_TRUE(h.view->rateUs()->isVisible());
        QTest::mouseClick((h.view->rateUs()->*c.button)(), Qt::LeftButton);
        h.settle();
        EXPECT_EQ(h.calls, c.calls);
        EXPECT_EQ(h.boundValue(State::showRateUsKey), false);
        EXPECT_FALSE(h.view->rateUs()->isVisible());
    }
}

TEST(ExportView, AlertsArePresentedOnceAndAnswerThroughTheAlertCase) {
    // The first round answers with the button's action, the second closes the alert without an
    // answer and must arrive as Dismiss.
    for (const auto answer : {std::optional(ExportAlertAction::settings), std::optional<ExportAlertAction>{}}) {
        ScreenHarness h;
        h.open();
        h.alertAnswer = answer;
        const ExportAlert alert{"No access", "Allow access.", {{"OK", ExportAlert::Role::cancel, ExportAlertAction::settings}}};
        h.store->send(Action{BindingAction<State>::set(State::alertKey, State::Alert(alert))});
        h.settle();
        ASSERT_EQ(h.alerts.size(), 1u);
        EXPECT_EQ(h.alerts[0], alert);
        // Points into the recorded list, so it may be used only until the set call below clears
        // that list.
        const auto* sent = tw::get_if<act::alert>(&h.sent->back());
        ASSERT_NE(sent, nullptr);
        if (answer) {
            const auto* presented = tw::get_if<Presented<ExportAlertAction>>(&sent->action);
            ASSERT_NE(presented, nullptr);
            EXPECT_EQ(presented->action, ExportAlertAction::settings);
        } else {
            EXPECT_TRUE(tw::holds_alternative<Dismiss>(sent->action));
        }
        // Another change of the flow does not bring the same alert back.
        h.set(State::exportProgressKey, 0.3f);
        // The recording reducer leaves the alert in the state, so this shows that the screen
        // remembers having presented it and does not rely on the field being emptied.
        EXPECT_EQ(h.alerts.size(), 1u);
    }
}

TEST(ExportView, LeavingStopsTheSessionOnce) {
    ScreenHarness h;
    h.open();
    // Drops the startSaveSession sent on opening, leaving only what the departure causes.
    h.sent->clear();
    h.view->hide();
    // Destroying a view that is already hidden must not send a second stopSession.
    h.view.reset();
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"stopSession"}));
}

// A photo exported at full size is shown from a copy no larger than the box
// needs; a small one is shown as it is.
TEST(ExportView, APhotoIsShownAtMostAtTheSizeItsBoxNeeds) {
    struct Case {
        int width, height, shownWidth, shownHeight;
    };
    // The longer side is held to 2880 and the shape is kept: 4000 x 300 is scaled by 0.72 to 2880
    // x 216, and the upright picture likewise. 64 x 48 is not enlarged.
    for (const Case c : {Case{64, 48, 64, 48}, Case{4000, 300, 2880, 216}, Case{300, 4000, 216, 2880}}) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        ScreenHarness h;
        h.open(true, bitmapImage(image));
        EXPECT_EQ(h.view->picture()->imageSize(), QSize(c.shownWidth, c.shownHeight)) << c.width;
    }
}

TEST(ExportPictureSize, ShortScreensDivideByLess) {
    struct Case { double height, expected; };
    // The divisor changes at a height of 750: 749 gives about 280.9 and 750 gives 250, so the
    // picture gets smaller as the window crosses the limit.
    for (const Case c : {Case{749, 749 / 2.4 * 0.9}, Case{750, 750 / 2.7 * 0.9}}) {
        const QSizeF size = exportPictureSize({1000, c.height}, 0.9);
        EXPECT_DOUBLE_EQ(size.width(), 860 * 0.9);
        EXPECT_DOUBLE_EQ(size.height(), c.expected);
    }
    ScreenHarness h;
    h.open(false);
    h.view->resize(600, 1000);
    // The view derives the size from its own bounds even before it has been shown.
    EXPECT_EQ(h.view->pictureSize(), exportPictureSize({600, 1000}, ExportView::pictureScale));
}

TEST(ExportLayoutRule, PicksTheArrangementFromTheWindowAndTheToolbarEdge) {
    using L = ExportLayout;
    // The desktop counts as a tablet in these rules, so a narrow or low window is stacked and not
    // compact.
    const PlatformTraits tablet = PlatformTraits::desktop();
    const PlatformTraits phone = PlatformTraits::classicPhone();
    struct Case { PlatformTraits traits; QSize window; bool sideToolbar; ExportLayout expected; };
    const Case cases[] = {
        // The desktop reports no side toolbar: regular from 680 x 500 up, stacked below either limit.
        {tablet, {1440, 900}, false, L::regular},
        {tablet, {680, 500}, false, L::regular},
        {tablet, {679, 900}, false, L::wideStacked},
        {tablet, {1440, 499}, false, L::wideStacked},
        // With a side toolbar a regular width stands the picture beside the texts, whatever the height.
        {tablet, {680, 900}, true, L::sideBySide},
        {tablet, {1440, 499}, true, L::sideBySide},
        {tablet, {679, 900}, true, L::wideStacked},
        // A phone is compact unless both classes are regular or a side toolbar widens it.
        {phone, {679, 900}, false, L::compact},
        {phone, {680, 500}, false, L::regular},
        {phone, {679, 900}, true, L::wideStacked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height() << " tablet " << c.traits.isTablet
                                        << " side toolbar " << c.sideToolbar);
        // The facts are derived from traits, window and toolbar edge first, and the arrangement is
        // then chosen from the facts alone. That lets the checks below leave the size classes out.
        EXPECT_EQ(exportLayout(ExportLayoutFacts::of(c.traits, c.window, c.sideToolbar)), c.expected);
    }
    // Missing size classes count as not regular.
    EXPECT_EQ(exportLayout({.isTablet = true}), L::wideStacked);
    EXPECT_EQ(exportLayout({.isTablet = false}), L::compact);
}

TEST(ExportLayoutRule, RegularShareButtonFollowsTheWiderOfPictureAndPill) {
    // The wider of 500 and 300 is taken and held to 440 when the last argument is true; with false
    // it stays 500.
    EXPECT_EQ(regularShareButtonWidth(500, 300, true), 440);
    EXPECT_EQ(regularShareButtonWidth(500, 300, false), 500);
    EXPECT_EQ(regularShareButtonWidth(200, 300, true), 300);
    // With neither width known there is no answer, rather than a button of width 0.
    EXPECT_EQ(regularShareButtonWidth(0, 0, true), std::nullopt);
    // The height is the tighter limit: 380 * 64 / 48 is 506.67, cut to 506. An empty picture, as
    // in the next line, takes the whole box.
    EXPECT_EQ(fittedPictureSize({64, 48}, 1000, 380), QSize(506, 380));
    EXPECT_EQ(fittedPictureSize({}, 300, 200), QSize(300, 200));
}

// The screen arranges itself again as its window is resized.
TEST(ExportView, ResizingSwitchesBetweenTheRegularAndTheStackedLayouts) {
    ScreenHarness h;
    h.open();
    h.set(State::isExportedKey, true);
    h.view->resize(1440, 900);
    h.settle();
    EXPECT_EQ(h.view->layout(), ExportLayout::regular);
    // Title and picture over the buttons, the picture fitted to 380 high.
    EXPECT_EQ(h.view->picture()->size(), QSize(506, 380));
    EXPECT_LT(h.view->picture()->geometry().bottom(), h.view->actionBlock()->geometry().top());
    // The picture is 506 wide, which is over the limit, so the button stops at 440.
    EXPECT_EQ(h.view->shareButton()->width(), 440);

    // The window keeps its size here; the toolbar edge alone moves the screen to the other
    // arrangement.
    h.view->setToolbarVerticalEdge(true);
    h.settle();
    EXPECT_EQ(h.view->layout(), ExportLayout::sideBySide);
    const QRect picture = h.view->picture()->geometry();
    const QRect actions = h.view->actionBlock()->geometry();
    EXPECT_LT(picture.right(), actions.left());
    // Together with the next check this shows that the vertical ranges overlap, so the actions
    // stand beside the picture and not diagonally below it.
    EXPECT_LT(picture.top(), actions.bottom());
    EXPECT_GT(picture.bottom(), actions.top());
    // Beside the picture, the button follows the pill's preferred width and no longer the
    // picture's.
    EXPECT_EQ(h.view->shareButton()->width(), h.view->tagPill()->sizeHint().width());
    h.view->setToolbarVerticalEdge(false);

    h.view->resize(600, 900);
    h.settle();
    EXPECT_EQ(h.view->layout(), ExportLayout::wideStacked);
    // The stacked layout sizes the picture from the window, not from the 380 limit of the regular
    // one, and rounds to whole pixels.
    EXPECT_EQ(h.view->picture()->size(), exportPictureSize({600, 900}, ExportView::pictureScale).toSize());
    EXPECT_TRUE(h.view->actionBlock()->isVisible());
    EXPECT_TRUE(h.view->shareButton()->isVisible());
}

TEST(ExportProgressStroke, TrimsTheOutlineToTheProgress) {
    const QRectF box(0, 0, 200, 100);
    QPainterPath full;
    full.addRoundedRect(box, ExportProgressStroke::cornerRadius, ExportProgressStroke::cornerRadius);
    EXPECT_TRUE(ExportProgressStroke::trimmedOutline(box, 0).isEmpty());
    // A progress that is not a number draws nothing, like 0, while 7 further below is held to the
    // full outline.
    EXPECT_TRUE(ExportProgressStroke::trimmedOutline(box, std::nan("")).isEmpty());
    EXPECT_NEAR(ExportProgressStroke::trimmedOutline(box, 1).length(), full.length(), 1.0);
    EXPECT_NEAR(ExportProgressStroke::trimmedOutline(box, 0.5).length(), full.length() / 2, 1.0);
    EXPECT_NEAR(ExportProgressStroke::trimmedOutline(box, 7).length(), full.length(), 1.0);
    // Half a turn round: the stroke starts opposite where the outline itself starts.
    const QPointF start = ExportProgressStroke::trimmedOutline(box, 0.25).pointAtPercent(0);
    // The expected start is the outline's own first point mirrored through the centre of the box,
    // that is width minus x and height minus y.
    EXPECT_NEAR(start.x(), box.width() - full.pointAtPercent(0).x(), 0.5);
    EXPECT_NEAR(start.y(), box.height() - full.pointAtPercent(0).y(), 0.5);
}

// Widget grab: the stroke runs along the picture's edge in the brand colour.
TEST(ExportProgressStroke, DrawsAlongTheEdgeOfThePicture) {
    test::kitApplication();
    ExportPictureView picture;
    picture.resize(200, 120);
    // An empty picture leaves only the view's own painting, so the pixel read below cannot come
    // from a photo.
    picture.setPicture(QImage());
    picture.setStroke(true, 1.0f);
    const QImage drawn = picture.grab().toImage();
    // The point lies 2 below the middle of the top edge in widget units. The grabbed image may
    // have more pixels per unit, hence the scaling.
    const QColor edge = drawn.pixelColor(QPoint(100, 2) * drawn.devicePixelRatio());
    EXPECT_EQ(edge.rgb(), assetColor(AssetColor::main).rgb());
    // Only the visibility changes while progress stays at 1, which proves that the colour above
    // came from the stroke and not from the view's background.
    picture.setStroke(false, 1.0f);
    const QImage bare = picture.grab().toImage();
    EXPECT_NE(bare.pixelColor(QPoint(100, 2) * bare.devicePixelRatio()).rgb(), assetColor(AssetColor::main).rgb());
}

} // namespace
} // namespace tw
