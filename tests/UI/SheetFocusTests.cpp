/*
 * Checks that SheetFocus keeps the keyboard inside an open sheet and gives it back afterwards.
 * Screen sets up an active window with a focused button and an undo shortcut, and makes sheets
 * over it that are registered while hidden. The tests then show, stack, hide or delete those
 * sheets and follow the focus widget and the press counters. The window has to be active first,
 * since Qt reports a focus widget only for the active window.
 */
#include "KitApplication.h"

#include "UI/SheetFocus.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

// A window with a button and an undo shortcut behind where its sheets open.
struct Screen {
    // Ends with the window active and the focus on the button behind, the state a closing sheet
    // must restore. EXPECT is used because the fatal ASSERT macros return from the function, which
    // a constructor does not allow.
    Screen() {
        test::kitApplication();
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        behind = new QPushButton(QStringLiteral("Behind"), window.get());
        behind->setFocusPolicy(Qt::StrongFocus);
        // The connections capture this, so a Screen must stay where it was built and not be moved.
        QObject::connect(behind, &QPushButton::clicked, [this] { ++behindPresses; });
        // The shortcut belongs to the window and has the default window context, so without a
        // sheet it fires whichever control of the window has the focus.
        auto* undo = new QShortcut(QKeySequence::Undo, behind->parentWidget());
        QObject::connect(undo, &QShortcut::activated, [this] { ++undos; });
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        behind->setFocus(Qt::OtherFocusReason);
    }

    // A hidden sheet over the window with two buttons of its own, held.
    QWidget* sheet(QPushButton** first, QPushButton** second) {
        // The window owns the sheet and the sheet owns its buttons, so callers need not delete
        // anything, though a test may delete a sheet early.
        auto* sheet = new QWidget(window.get());
        sheet->setGeometry(window->rect());
        *first = new QPushButton(QStringLiteral("First"), sheet);
        *second = new QPushButton(QStringLiteral("Second"), sheet);
        (*second)->move(0, 40);
        for (QPushButton* b : {*first, *second}) b->setFocusPolicy(Qt::StrongFocus);
        sheet->hide();
        // Registered while hidden: it is the later show that moves the focus into the sheet.
        SheetFocus::hold(sheet);
        return sheet;
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    // The key goes to whatever has the focus at that moment, so some widget must have it.
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), static_cast<Qt::Key>(key), modifiers);
    }

    std::unique_ptr<QWidget> window;
    QPushButton* behind = nullptr;
    int behindPresses = 0;
    int undos = 0;
};

TEST(SheetFocus, AnOpenSheetKeepsTheKeysTabGoesRoundItAndTheFocusComesBackWhenItCloses) {
    Screen screen;
    QPushButton *first, *second;
    QWidget* sheet = screen.sheet(&first, &second);
    sheet->show();
    sheet->raise();
    // No control was named when the sheet was registered, so the sheet itself takes the focus and
    // the first Tab reaches its first button.
    EXPECT_EQ(Screen::focus(), sheet) << "the focus did not move into the sheet";
    EXPECT_EQ(SheetFocus::holder(screen.window.get()), sheet);

    // Tab and Shift+Tab go round the sheet's own controls.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* lands;
    } steps[] = {{Qt::Key_Tab, Qt::NoModifier, first},     {Qt::Key_Tab, Qt::NoModifier, second},
                 {Qt::Key_Tab, Qt::NoModifier, first},     {Qt::Key_Backtab, Qt::ShiftModifier, second},
                 {Qt::Key_Tab, Qt::ShiftModifier, first}};
    // From the sheet the focus goes to first, to second, wraps to first, wraps back to second,
    // then steps back to first. Backtab and Tab with Shift are two forms of the same backward
    // move. The checks below rely on the loop ending on first.
    for (const auto& step : steps) {
        Screen::key(step.key, step.modifiers);
        EXPECT_EQ(Screen::focus(), step.lands);
    }

    // Nothing behind acts on a key: not its shortcut, not its button, and
    // focus given to it goes back into the sheet.
    Screen::key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(screen.undos, 0) << "a shortcut behind the sheet took the key";
    // This key is sent straight to the button and not to the focus widget, so it must be stopped
    // on delivery as well.
    QTest::keyClick(screen.behind, Qt::Key_Space);
    EXPECT_EQ(screen.behindPresses, 0) << "the button behind the sheet took Space";
    // The focus is expected on first, the control that last had it, and not on the sheet as at
    // opening.
    screen.behind->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Screen::focus(), first) << "the focus stayed behind the sheet";
    // A control of the sheet takes its keys.
    int presses = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++presses; });
    Screen::key(Qt::Key_Space);
    EXPECT_EQ(presses, 1);

    sheet->hide();
    EXPECT_EQ(Screen::focus(), screen.behind) << "the focus did not come back where it was";
    Screen::key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(screen.undos, 1) << "the shortcut stayed off after the sheet closed";
}

TEST(SheetFocus, TheNewestSheetHoldsTheKeyboardAndOneTakenDownHandsItBack) {
    Screen screen;
    QPushButton *lowerFirst, *lowerSecond, *upperFirst, *upperSecond;
    QWidget* lower = screen.sheet(&lowerFirst, &lowerSecond);
    lower->show();
    // Two Tabs move to the second button, so that a later return there shows the position was
    // remembered and not started afresh.
    Screen::key(Qt::Key_Tab);
    Screen::key(Qt::Key_Tab);
    ASSERT_EQ(Screen::focus(), lowerSecond);

    QWidget* upper = screen.sheet(&upperFirst, &upperSecond);
    // The helper has already registered this sheet; registering it again names the control that
    // takes the focus on show.
    SheetFocus::hold(upper, upperSecond);
    upper->show();
    upper->raise();
    EXPECT_EQ(Screen::focus(), upperSecond) << "the sheet's named control did not take the focus";
    EXPECT_EQ(SheetFocus::holder(screen.window.get()), upper);
    lowerFirst->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Screen::focus(), upperSecond) << "the sheet under the newest took the focus back";

    // Deleted while it shows, as a screen taken down at once is.
    delete upper;
    // Lets work queued by the deletion run before the checks. The upper sheet's buttons went with
    // it, so their pointers must not be used from here on.
    QApplication::processEvents();
    EXPECT_EQ(Screen::focus(), lowerSecond) << "the sheet under it did not get the keyboard back";
    EXPECT_EQ(SheetFocus::holder(screen.window.get()), lower);
    // The button behind had the focus before the lower sheet opened, and it gets it back although
    // another sheet came and went in between.
    lower->hide();
    EXPECT_EQ(Screen::focus(), screen.behind);
}

} // namespace
} // namespace tw
