/*
 * Checks the navigation bar's back, close and save buttons, its title, the batch export menus and
 * the editor's side bar. The fixture shows an 800 by 600 window with a bar along its top; tests
 * put controls into the bar, click them with simulated mouse events and count the calls of the
 * actions. Platform traits and layout class decide which controls exist at all, so several tests
 * repeat a call with other traits. Delayed rebuilds run on a hand-advanced clock, whereas menus
 * are awaited in real time.
 */
#include "KitApplication.h"
#include "KitClock.h"
#include "LightPixels.h"

#include "UI/DuoEditorSideBar.h"
#include "UI/MenuPlacement.h"
#include "UI/NavigationBackButton.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationCloseButton.h"
#include "UI/NavigationSaveButton.h"
#include "UI/NavigationTitle.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tw {
namespace {

using namespace std::chrono_literals;

class NavigationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        // The bar is a child of the window and is deleted with it, so the fixture keeps a plain
        // pointer.
        bar = new NavigationBar(window.get());
        bar->setGeometry(0, 0, 800, NavigationBar::height);
        window->show();
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    test::KitClock time;
    // Declared after the clock and so destroyed before it: controls that use the scheduler go
    // first.
    std::unique_ptr<QWidget> window;
    NavigationBar* bar = nullptr;
};

PlatformTraits classicTablet() {
    PlatformTraits traits = PlatformTraits::classicPhone();
    // Differs from the classic phone in this one trait, so a different result comes from being a
    // tablet.
    traits.isTablet = true;
    return traits;
}

TEST_F(NavigationTest, BarButtonsSendTheirActions) {
    int back = 0, close = 0, save = 0;
    bar->setLeading(new NavigationBackButton([&] { ++back; }, true));
    bar->setTrailing(new NavigationCloseButton(true, [&] { ++close; }));
    click(bar->leading());
    // The close control is a container round its button, so the click goes to the inner button.
    // The cast relies on the control set just above.
    click(static_cast<NavigationCloseButton*>(bar->trailing())->button());
    EXPECT_EQ(back, 1);
    EXPECT_EQ(close, 1);
    EXPECT_EQ(bar->leading()->accessibleName(), "Back");

    bar->setTrailing(NavigationSaveButton::make([&] { ++save; }, std::nullopt, false, PlatformTraits::classicPhone(),
                                                WindowLayoutClass::phone));
    // make() returns null where the layout has no save button, so the result is checked before it
    // is clicked.
    ASSERT_NE(bar->trailing(), nullptr);
    click(bar->trailing());
    EXPECT_EQ(save, 1);
    EXPECT_EQ(bar->trailing()->accessibleName(), "Export");

    // Absent actions do nothing rather than fail.
    bar->setLeading(new NavigationBackButton({}, false));
    click(bar->leading());
}

TEST_F(NavigationTest, BatchMenuEntriesExportAllOrThisOne) {
    int all = 0, one = 0;
    BatchExportMenu menu{12, "photo", [&] { ++all; }, [&] { ++one; }};
    EXPECT_EQ(menu.exportAllTitle(), "Export All 12 Photos");
    EXPECT_EQ(menu.exportThisTitle(), "Export This Photo");
    // An empty noun falls back to "Clip", and so does "Photo" with a capital: the noun is matched
    // by case, and "photo" is the form that is recognised.
    EXPECT_EQ((BatchExportMenu{3, "", {}, {}}.exportAllTitle()), "Export All 3 Clips");
    EXPECT_EQ((BatchExportMenu{3, "Photo", {}, {}}.exportThisTitle()), "Export This Clip");

    // A batch keeps its menu even where a large window would get the glass button.
    PlatformTraits traits = PlatformTraits::desktop();
    // With the edge toolbar on, a regular tablet layout has no save button, and there would be no
    // menu to look at.
    traits.edgeToolbarLayout = false;
    QWidget* item = NavigationSaveButton::make({}, menu, false, traits, WindowLayoutClass::tabletRegular);
    bar->setTrailing(item);
    auto* popup = item->findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(popup->actions()[0]->text(), "Export All 12 Photos");
    // Triggering an entry runs its action without the menu being open. The order matters: export
    // all comes first, this one second.
    popup->actions()[0]->trigger();
    popup->actions()[1]->trigger();
    EXPECT_EQ(all, 1);
    EXPECT_EQ(one, 1);
}

// The batch export menu of a button at the window's right edge opens toward
// the inside, whole: neither past the window's right edge nor below its bottom.
TEST_F(NavigationTest, AMenuAtTheWindowsEdgeOpensInsideIt) {
    // Moves the window away from the screen's origin, so that mixing up window and screen
    // coordinates shows.
    window->move(40, 30);
    BatchExportMenu menu{12, "photo", {}, {}};
    PlatformTraits traits = PlatformTraits::desktop();
    traits.edgeToolbarLayout = false;
    QWidget* item = NavigationSaveButton::make({}, menu, false, traits, WindowLayoutClass::phone);
    bar->setTrailing(item);
    // Lets pending move and layout events run before the window's screen position is read.
    QTest::qWait(10);
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    // The button sits flush with the right edge, first at the top and then at the bottom. A button
    // 60 wide would stand at x = 740, where a wider menu aligned to its left side would run out of
    // the window.
    for (const QPoint corner : {QPoint(800 - item->width(), 0), QPoint(800 - item->width(), 600 - item->height())}) {
        item->move(corner);
        click(item);
        auto* popup = item->findChild<QMenu*>();
        ASSERT_NE(popup, nullptr);
        // The menu need not be open when the click returns, so its geometry is read after it has
        // become visible.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
        EXPECT_TRUE(inside.contains(popup->geometry())) << "menu at " << popup->x() << "," << popup->y() << " "
                                                        << popup->width() << "x" << popup->height();
        // Without this the second round would find the menu already visible and measure its old
        // place.
        popup->hide();
    }
    // A plain menu given the same care.
    QMenu plain;
    plain.addAction(QStringLiteral("A long entry that makes the menu wide"));
    // Attached before the menu opens, as the position is checked for this opening.
    keepMenuInsideWindow(&plain, item);
    // The button is still in the bottom right corner, so the requested point is at x = 800, just
    // outside the window; left uncorrected the whole menu would lie beyond the edge.
    plain.popup(item->mapToGlobal(QPoint(item->width(), 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.isVisible(); }));
    EXPECT_TRUE(inside.contains(plain.geometry()));
}

TEST_F(NavigationTest, SaveButtonIsLeftOutWhereTheLayoutSaysSo) {
    const auto make = [](bool hidesOnTablet, const PlatformTraits& traits, WindowLayoutClass layout) {
        // The items never reach a bar that would own them, so the unique_ptr deletes them. It also
        // carries the null that stands for no button.
        std::unique_ptr<QWidget> item(NavigationSaveButton::make({}, std::nullopt, hidesOnTablet, traits, layout));
        return item;
    };
    EXPECT_EQ(make(false, PlatformTraits::desktop(), WindowLayoutClass::tabletRegular), nullptr)
        << "the bottom bar exports on the edge-toolbar layout";
    // Here the flag leaves the button out, on a tablet in the regular layout; the same flag has no
    // effect on the phone in the next check.
    EXPECT_EQ(make(true, classicTablet(), WindowLayoutClass::tabletRegular), nullptr);
    EXPECT_NE(make(true, PlatformTraits::classicPhone(), WindowLayoutClass::phone), nullptr);
    EXPECT_NE(make(false, classicTablet(), WindowLayoutClass::tabletCompact), nullptr);
}

TEST_F(NavigationTest, BackButtonDrawsItsCircleOnlyWithTheOlderLook) {
    EXPECT_TRUE(NavigationBackButton({}, true, PlatformTraits::classicPhone()).drawsCircle());
    EXPECT_FALSE(NavigationBackButton({}, false, PlatformTraits::classicPhone()).drawsCircle());
    // The flag asks for a circle, but the desktop traits overrule it.
    EXPECT_FALSE(NavigationBackButton({}, true, PlatformTraits::desktop()).drawsCircle());
}

TEST_F(NavigationTest, CloseButtonRebuildsOnceAfterTheLatestRequest) {
    auto* close = new NavigationCloseButton(true, {}, PlatformTraits::desktop(), nullptr, time.scheduler);
    bar->setTrailing(close);
    time.flush();
    // The ID changes with each rebuild, so comparing IDs shows whether one took place.
    const UUID before = close->contentID();
    close->requestRebuild(350ms); // a size change
    time.advance(100ms);
    // The later request replaces the earlier one even though it falls due sooner. Made at 100 ms
    // with a delay of 50, it is due at 150: nothing happens at 149, and the rebuild comes one
    // millisecond later.
    close->requestRebuild(50ms); // then the window becomes active
    time.advance(49ms);
    EXPECT_EQ(close->contentID(), before);
    time.advance(1ms);
    const UUID rebuilt = close->contentID();
    EXPECT_NE(rebuilt, before);
    // The new button is named as the first was, for a screen reader and for whoever looks for it.
    ASSERT_NE(close->button(), nullptr);
    EXPECT_EQ(close->button()->accessibleName(), QStringLiteral("Close"));
    // Brings the clock to 450 ms, past the 350 at which the first request would have run.
    time.advance(300ms);
    EXPECT_EQ(close->contentID(), rebuilt) << "the superseded request does nothing";

    auto* hidden = new NavigationCloseButton(false, {}, PlatformTraits::desktop(), nullptr, time.scheduler);
    bar->setTrailing(hidden);
    EXPECT_EQ(hidden->button(), nullptr);
    const UUID id = hidden->contentID();
    // With no button to show there is nothing to rebuild, and the ID stays.
    hidden->requestRebuild(50ms);
    time.advance(50ms);
    EXPECT_EQ(hidden->contentID(), id);

    auto* classic = new NavigationCloseButton(true, {}, PlatformTraits::classicPhone(), nullptr, time.scheduler);
    bar->setTrailing(classic);
    const UUID classicID = classic->contentID();
    classic->requestRebuild(50ms);
    time.advance(50ms);
    EXPECT_EQ(classic->contentID(), classicID) << "only the edge-toolbar layout rebuilds";
}

TEST_F(NavigationTest, TitleTakesItsBandAndReplacesTheStandardTitle) {
    bar->setStandardTitle("Projects");
    auto* title = new NavigationTitle("Settings", true, TitleSpan{40, 240}, true);
    title->attach(window.get(), bar);
    EXPECT_FALSE(bar->standardTitle()->isVisible());
    // The span gives the left and right edges, 40 and 240, hence a width of 200. Without a span,
    // as below, the title takes the full 800.
    EXPECT_EQ(title->titleRect(800), QRectF(40, 24, 200, 44));
    EXPECT_TRUE(title->drawsShade());
    // The shade covers the content, not the bar's buttons: the back chevron still shows through it.
    bar->setLeading(new NavigationBackButton({}, false));
    // Attached again now that the button exists, so the title is stacked with the button in place
    // before the grab.
    title->attach(window.get(), bar);
    // The bar starts at the window's origin, so the button's place in the bar is also its place in
    // the window.
    EXPECT_GT(test::lightPixels(window->grab(bar->leading()->geometry()).toImage()), 10);

    NavigationTitle full("Settings", true, std::nullopt, true, PlatformTraits::classicPhone());
    EXPECT_EQ(full.titleRect(800), QRectF(0, 0, 800, 44)) << "44 points above content starting at 44";
    EXPECT_FALSE(full.drawsShade());
    // A title that is not shown takes no room at all.
    EXPECT_TRUE(NavigationTitle("x", false, std::nullopt, true).titleRect(800).isEmpty());
}

TEST_F(NavigationTest, SideBarRunsItsActionsAndDisablesButNeverHides) {
    int undo = 0, redo = 0, preset = 0, exported = 0;
    // The four flags stand for undo, redo, saving a preset and full screen, in that order,
    // followed by the four actions. Here redo alone is enabled, and export has no flag. The side
    // bar is a local with the window as parent: it is destroyed first, at the end of the test, and
    // leaves the parent's list, so it is not deleted twice.
    DuoEditorSideBar sideBar({false, true, false, false, [&] { ++undo; }, [&] { ++redo; }, [&] { ++preset; },
                              [&] { ++exported; }},
                             PlatformTraits::desktop(), window.get());
    sideBar.setGeometry(0, 600 - DuoEditorSideBar::height, 800, DuoEditorSideBar::height);
    sideBar.show();
    time.flush();
    ASSERT_TRUE(sideBar.hasItems());
    click(sideBar.undoButton());
    click(sideBar.redoButton());
    click(sideBar.savePresetButton());
    click(sideBar.exportButton());
    EXPECT_EQ(undo, 0) << "disabled";
    EXPECT_EQ(preset, 0) << "disabled";
    EXPECT_EQ(redo, 1);
    EXPECT_EQ(exported, 1);
    EXPECT_TRUE(sideBar.undoButton()->isVisible());

    // While a batch is edited export asks first; at the window's bottom the menu opens upwards.
    int all = 0, one = 0;
    // From here a click on export opens the menu instead of running the action, so the count of
    // exports stays at 1.
    sideBar.setBatchMenu(BatchExportMenu{2, "clip", [&] { ++all; }, [&] { ++one; }});
    click(sideBar.exportButton());
    EXPECT_EQ(exported, 1);
    auto* popup = sideBar.exportButton()->findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // Both values are in screen coordinates: the menu's lower edge may not come below the button's
    // top.
    EXPECT_LE(popup->geometry().bottom(), sideBar.exportButton()->mapToGlobal(QPoint(0, 0)).y());
    popup->close();
    popup->actions()[0]->trigger();
    popup->actions()[1]->trigger();
    EXPECT_EQ(all, 1);
    EXPECT_EQ(one, 1);
    // Removing the batch gives the button its direct action back.
    sideBar.setBatchMenu(std::nullopt);
    click(sideBar.exportButton());
    EXPECT_EQ(exported, 2);

    // Full screen wins over the other flags, which are all on here.
    sideBar.setFlags(true, true, true, true);
    EXPECT_FALSE(sideBar.hasItems()) << "nothing in full screen";
    // Empty for another reason: full screen is off, but the classic phone traits have no side bar
    // items.
    DuoEditorSideBar classic({true, true, true, false, {}, {}, {}, {}}, PlatformTraits::classicPhone());
    EXPECT_FALSE(classic.hasItems());
}

// The editor reports its flags on every change of its state, some while the
// batch menu is open: the buttons change in place and the menu stays.
TEST_F(NavigationTest, SideBarFlagsChangeInPlaceAndLeaveTheBatchMenuOpen) {
    DuoEditorSideBar sideBar({false, false, false, false, {}, {}, {}, {}}, PlatformTraits::desktop(), window.get());
    sideBar.setGeometry(0, 600 - DuoEditorSideBar::height, 800, DuoEditorSideBar::height);
    sideBar.show();
    sideBar.setBatchMenu(BatchExportMenu{2, "clip", {}, {}});
    time.flush();
    // If a change of flags rebuilt the buttons, these pointers would turn null, which the checks
    // below detect; raw pointers would dangle.
    QPointer<QAbstractButton> exportButton = sideBar.exportButton();
    QPointer<QAbstractButton> undoButton = sideBar.undoButton();
    click(exportButton);
    QPointer<QMenu> popup = exportButton->findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());

    // Turns on undo and saving a preset while the menu is open, and leaves full screen off, so
    // nothing calls for a rebuild.
    sideBar.setFlags(true, false, true, false);
    time.flush();
    ASSERT_FALSE(exportButton.isNull());
    ASSERT_FALSE(undoButton.isNull());
    EXPECT_EQ(sideBar.exportButton(), exportButton.data());
    EXPECT_TRUE(undoButton->isEnabled());
    EXPECT_TRUE(sideBar.savePresetButton()->isEnabled());
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    popup->close();

    // Full screen and back builds the bar again, flags and menu kept.
    sideBar.setFlags(true, false, true, true);
    // Leaving full screen creates new buttons, so they are fetched from the side bar again and the
    // earlier pointers are no longer used. The batch menu is not set a second time: the side bar
    // has to remember it.
    sideBar.setFlags(true, false, true, false);
    ASSERT_TRUE(sideBar.hasItems());
    EXPECT_TRUE(sideBar.undoButton()->isEnabled());
    EXPECT_FALSE(sideBar.redoButton()->isEnabled());
    EXPECT_NE(sideBar.exportButton()->findChild<QMenu*>(), nullptr);
}

} // namespace
} // namespace tw
