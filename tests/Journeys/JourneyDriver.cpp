/*
 * Runs the program in a forked child process and lets a test's body act on it as a person would,
 * finding widgets by the name they show and sending them mouse, key and focus events. A launch
 * builds the application in the child, claims the stores, shows the window and hands the body a
 * Driver; the parent learns the outcome from the exit status, or from one byte in a pipe when the
 * launch is killed on purpose. Variables the body sets stay in the child, so results reach the
 * test through files. Lookups poll while processing events, and clicks and keys are followed by a
 * short spell of it, so one step's effects arrive before the next. The functions at the end make
 * test media and measure what was shown or written.
 */
#include "Journeys/JourneyDriver.h"

#include "App/ProgramInstance.h"
#include "App/TintwellProgram.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tw::journey {

namespace fs = std::filesystem;

namespace {

QMenu* openMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// The name comes from the explicit accessible name first, then from a button's text without its
// mnemonic mark ("&Export" reads "Export"), then from what Qt's accessibility derives, such as a
// label's text. Lookups compare the whole result, so a partial name finds nothing.
QString nameOf(QWidget* widget) {
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().remove(QLatin1Char('&'));
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget))
        return face->text(QAccessible::Name);
    return {};
}

bool reallyVisible(QWidget* widget) {
    if (!widget->isVisible()) return false;
    // isVisible() does not look beyond the widget's own window. This walk goes on through the
    // parents of windows, so a dialog whose parent window is hidden does not count as shown.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->isHidden()) return false;
    return true;
}

// Depth first, children in their creation order: a stable order, unlike QApplication::allWidgets()'s set.
void collectTree(QWidget* root, std::vector<QWidget*>& into) {
    // A parent goes in before its children, so the last match in the list is the innermost or the
    // latest made; find and visible rely on this.
    into.push_back(root);
    for (QObject* child : root->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) collectTree(widget, into);
}

// The main window's tree first, then the other windows (menus, dialogs), which open over it.
std::vector<QWidget*> widgetsInOrder(QWidget* within, QWidget* mainWindow) {
    std::vector<QWidget*> all;
    // With a scope, only that widget and its descendants are listed, and other windows are left
    // out.
    if (within) {
        collectTree(within, all);
        return all;
    }
    collectTree(mainWindow, all);
    // A dialog with a parent in the main window was already collected with that tree and is listed
    // again here, which puts it after the main window's own widgets when the last match is taken.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != mainWindow) collectTree(top, all);
    return all;
}

// What the window system reports when focus moves to `window` (none: to another program).
void focusMovedTo(QWindow* window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged(window, Qt::ActiveWindowFocusReason);
#else
    QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
#endif
}

// The point (-1, -1) means that none was given. A widget of 100 by 40 then yields (49, 19), its
// centre in its own coordinates.
QPoint centreOr(QWidget* widget, QPoint at) { return at == QPoint(-1, -1) ? widget->rect().center() : at; }

} // namespace

QWidget& Driver::window() { return program_.window(); }

// The condition is tested before the clock, so one that already holds succeeds even with no time
// left. It runs once per round and must bear being repeated. The clock is read only between
// rounds, so a slow event handler can stretch the wait beyond the timeout.
bool Driver::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The pause keeps the loop from spinning and leaves the processor to worker threads whose
        // results the condition may be waiting for.
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Lets the full time pass whatever happens, for cases with no condition to wait on, such as
// checking that something does not appear.
void Driver::settle(std::chrono::milliseconds time) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(2ms);
    }
}

std::vector<QWidget*> Driver::allVisible(const QString& name, QWidget* within) const {
    std::vector<QWidget*> found;
    for (QWidget* widget : widgetsInOrder(within, &program_.window()))
        if (reallyVisible(widget) && nameOf(widget) == name) found.push_back(widget);
    return found;
}

// Looks once, without waiting or recording a failure, so it suits conditions that are polled; find
// is the one that waits and complains.
QWidget* Driver::visible(const QString& name) const {
    const auto found = allVisible(name);
    return found.empty() ? nullptr : found.back();
}

QWidget* Driver::find(const QString& name, std::chrono::milliseconds timeout) { return find(name, nullptr, timeout); }

QWidget* Driver::find(const QString& name, QWidget* within, std::chrono::milliseconds timeout) {
    // Waiting processes events, which may delete the scope; the guarded pointer turns null when
    // that happens.
    QPointer<QWidget> scope = within;
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            // A null scope would mean the whole program to allVisible, so a deleted scope has to
            // count as "not found" rather than widen the search.
            if (within && !scope) return false;
            const auto all = allVisible(name, scope.data());
            return (found = all.empty() ? nullptr : all.back()) != nullptr;
        },
        timeout);
    // Records a failure but does not stop the body: the caller gets null, which click and
    // rightClick ignore.
    EXPECT_NE(found, nullptr) << "no visible widget named \"" << name.toStdString() << "\"; shown: " << shownNames();
    return found;
}

QWidget* Driver::findPanel(const QString& name, std::chrono::milliseconds timeout) {
    if (!find(name, timeout)) return nullptr;
    // Of the outermost widgets with the name, the largest: a card named as its
    // title is told from the button that opens it and reads the same.
    QWidget* panel = nullptr;
    for (QWidget* candidate : allVisible(name)) {
        bool nested = false;
        // A candidate with an ancestor of the same accessible name is a part of that ancestor, so
        // only the outermost ones compete.
        for (QWidget* up = candidate->parentWidget(); up && !nested; up = up->parentWidget())
            nested = up->accessibleName() == name;
        const auto area = [](QWidget* w) { return w->width() * w->height(); };
        // A button of 80 by 30 covers 2,400 pixels and a card of 600 by 400 covers 240,000, so the
        // card wins. On equal areas the one listed first stays.
        if (!nested && (!panel || area(candidate) > area(panel))) panel = candidate;
    }
    return panel;
}

// Gives the names of the cards shown at this moment, in reading order; callers wait with waitUntil
// when the cards are still loading.
std::vector<QString> Driver::projectCards() const {
    std::vector<std::pair<QPoint, QString>> cards;
    for (QWidget* w : widgetsInOrder(nullptr, &program_.window())) {
        // A card is large and named as its caption reads; the caption's own labels are small.
        if (!reallyVisible(w) || w->width() < 150 || w->height() < 100) continue;
        const QString name = w->accessibleName();
        if (name.contains(QStringLiteral(", "))) cards.emplace_back(w->mapTo(&program_.window(), QPoint(0, 0)), name);
    }
    // Rows come first, then columns: cards at (400, 200), (20, 500) and (20, 200) come out as (20,
    // 200), (400, 200), (20, 500). Cards count as one row only when their tops are at exactly the
    // same height.
    std::ranges::sort(cards, [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<QString> names;
    for (const auto& card : cards) names.push_back(card.second);
    return names;
}

// Tells apart widgets that share a name but play different parts, such as a caption and the
// control it describes. Among several with the wanted role, the last listed is returned.
QWidget* Driver::findControl(const QString& name, QAccessible::Role role, QWidget* within,
                             std::chrono::milliseconds timeout) {
    QPointer<QWidget> scope = within;
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            if (within && !scope) return false;
            for (QWidget* widget : allVisible(name, scope.data()))
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget); face && face->role() == role)
                    found = widget;
            return found != nullptr;
        },
        timeout);
    EXPECT_NE(found, nullptr) << "no visible control \"" << name.toStdString() << "\" of role " << role
                              << "; shown: " << shownNames();
    return found;
}

// For a control that presents several parts as accessible children: the part is found by its name,
// but the click goes to the control itself, at the part's centre. A failed assertion here returns
// from this method only, and the body goes on.
void Driver::clickPart(QWidget* control, const QString& part) {
    ASSERT_NE(control, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(face, nullptr);
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (!child || child->text(QAccessible::Name) != part) continue;
        // Accessible rectangles are in screen coordinates, while click expects a point within the
        // widget.
        click(control, control->mapFromGlobal(child->rect().center()));
        return;
    }
    FAIL() << "\"" << nameOf(control).toStdString() << "\" has no element \"" << part.toStdString() << "\"";
}

void Driver::chooseFromMenuOf(QWidget* button, const QString& entry) {
    ASSERT_NE(button, nullptr);
    bool chosen = false;
    // The menu runs its own event loop inside the click, so the pick is made from there.
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, &picker, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                for (QAction* action : menu->actions())
                    if (!chosen && action->text().remove(QLatin1Char('&')) == entry) {
                        // Set and stopped before the click, because the click may run events and
                        // the timer must not pick a second time.
                        chosen = true;
                        picker.stop();
                        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                        // Choosing the entry closes the menu and may change the windows and
                        // actions being walked, so the loops are left at once.
                        return;
                    }
    });
    // The timer has to be running before the click, which may not return until the menu has
    // closed.
    picker.start(50);
    click(button);
    // Covers a menu that opens without blocking: the click has then already returned, and the
    // timer fires during this wait.
    waitUntil([&] { return chosen; }, 10s);
    picker.stop();
    ASSERT_TRUE(chosen) << "no menu with \"" << entry.toStdString() << "\" opened from \""
                        << nameOf(button).toStdString() << "\"";
    settle(100ms);
}

void Driver::click(const QString& name) {
    if (QWidget* widget = find(name)) click(widget);
}

// The events go straight to the given widget, even if something lies over it; clickThroughWindow
// is the way to test what a person's pointer would hit.
void Driver::click(QWidget* widget, QPoint at) {
    if (!widget) return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centreOr(widget, at));
    settle(50ms);
}

void Driver::rightClick(QWidget* widget, QPoint at) {
    if (!widget) return;
    const QPoint point = centreOr(widget, at);
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, point);
    settle(100ms);
    // The window system turns a right click into a context menu request; the
    // offscreen one does not, so the request follows as it would.
    QPointer<QWidget> target = widget;
    // The right click's events may have deleted the widget or opened a menu already; a second
    // request would then go to a dead widget or open the menu twice.
    if (target && !openMenu()) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &request);
        settle(100ms);
    }
}

// The click is given to the native window in the main window's coordinates, so Qt chooses the
// receiving widget, overlays included. Without a native window nothing is sent.
void Driver::clickThroughWindow(QPoint inWindow) {
    QWindow* handle = window().windowHandle();
    if (!handle) return;
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    settle(50ms);
}

// Leaves the button down until release is called, and does not process further events, so the body
// decides how long the press lasts. Unlike click, it needs a widget that is not null.
void Driver::press(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centreOr(widget, at));
}

void Driver::release(QWidget* widget, QPoint at) {
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centreOr(widget, at));
}

void Driver::pressThroughWindow(QPoint inWindow) {
    if (QWindow* handle = window().windowHandle()) QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
}

void Driver::moveThroughWindow(QPoint inWindow) {
    if (QWindow* handle = window().windowHandle()) QTest::mouseMove(handle, inWindow);
}

void Driver::doubleClickThroughWindow(QPoint inWindow) {
    if (QWindow* handle = window().windowHandle()) QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    settle(50ms);
}

void Driver::releaseThroughWindow(QPoint inWindow) {
    if (QWindow* handle = window().windowHandle()) QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
}

// Every event goes to the same widget, in its own coordinates, even when the pointer leaves its
// bounds, as it would for a widget that holds the mouse.
void Driver::drag(QWidget* widget, QPoint from, QPoint to, int steps) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on `to`: from x = 0 to x =
        // 100 in 4 steps gives 25, 50, 75 and 100.
        const QPoint at = from + (to - from) * i / steps;
        // The left button is listed as held while no button changes, which is what makes the move
        // a drag rather than a hover.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        settle(10ms);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    settle(50ms);
}

// As drag, but in the main window's coordinates and with Qt choosing the receiver, so whatever
// lies on top at the starting point gets the press.
void Driver::dragThroughWindow(QPoint from, QPoint to, int steps) {
    QWindow* handle = window().windowHandle();
    if (!handle) return;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(handle, from + (to - from) * i / steps);
        settle(10ms);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
    settle(50ms);
}

void Driver::key(int k, Qt::KeyboardModifiers modifiers) {
    // Keys reach the active window, and its shortcuts only work there.
    if (!window().isActiveWindow()) {
        window().activateWindow();
        waitUntil([this] { return window().isActiveWindow(); }, 2s);
    }
    // The widget with the keyboard focus gets the key, as it would from a real keyboard; with no
    // focus anywhere, the window itself takes it.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window();
    QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
    settle(50ms);
}

void Driver::type(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
    settle(20ms);
}

// Waits for an open menu to offer the entry and leaves it open without choosing. Hidden entries do
// not count, disabled ones do. A "no" takes the full five seconds.
bool Driver::menuOffers(const QString& text) {
    return waitUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                    for (QAction* a : m->actions())
                        if (a->isVisible() && a->text().remove(QLatin1Char('&')) == text) return true;
            return false;
        },
        5s);
}

// For a menu that is already open and leaves the body running; a menu that blocks inside the click
// that opens it needs chooseFromMenuOf instead.
void Driver::chooseMenuEntry(const QString& text) {
    QMenu* menu = nullptr;
    QAction* entry = nullptr;
    waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                for (QAction* a : m->actions())
                    if (a->text().remove(QLatin1Char('&')) == text) {
                        menu = m;
                        entry = a;
                    }
        return entry != nullptr;
    });
    ASSERT_NE(entry, nullptr) << "no open menu with \"" << text.toStdString() << "\"";
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    settle(100ms);
}

void Driver::chooseFiles(const std::vector<std::filesystem::path>& files) {
    QFileDialog* dialog = nullptr;
    waitUntil([&] {
        // The first pick asks for photo access before the picker opens.
        if (QWidget* allow = visible(QStringLiteral("Continue"))) click(allow);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        return dialog != nullptr;
    });
    ASSERT_NE(dialog, nullptr) << "no file dialog opened";
    QStringList names;
    // Several files are typed as one line, each path in quotes, which is how Qt's file dialog
    // tells one name from the next and allows spaces within them. A single path is typed bare.
    for (const auto& file : files) names << QLatin1Char('"') + QString::fromStdString(file.string()) + QLatin1Char('"');
    // This is the object name of the line edit within Qt's own file dialog; a native dialog has no
    // such child, and the assertion would fail.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, files.size() == 1 ? QString::fromStdString(files.front().string()) : names.join(' '));
    QTest::keyClick(name, Qt::Key_Return);
    settle(100ms);
}

void Driver::reachProjects() {
    // The first launch asks through screens with a "Continue" button (onboarding,
    // photo access), some of them over the projects screen.
    const auto settled = [this] { return isShown(QStringLiteral("New Project")) && !isShown(QStringLiteral("Continue")); };
    // A screen may come a moment after the one before it went, so the projects
    // screen counts as reached once it has stayed alone for a while.
    for (int i = 0; i < 12; ++i) {
        QWidget* next = nullptr;
        // A round waits for either outcome: a screen to click through, or the projects screen
        // standing alone.
        waitUntil([&] { return (next = visible(QStringLiteral("Continue"))) != nullptr || settled(); }, 10s);
        if (next) {
            click(next);
            // Gives the answered screen time to go and the next one time to come, so the same
            // button is not clicked twice.
            settle(800ms);
            continue;
        }
        // The wait is for the calm to be broken: when two seconds pass without that, the projects
        // screen has stayed and the loop ends. If neither outcome came, this returns at once and
        // the next round begins, so 12 rounds of 10 s allow about two minutes before the assertion
        // fails.
        if (!waitUntil([&] { return !settled(); }, 2s)) break;
    }
    ASSERT_TRUE(settled()) << "the projects screen never came; shown: " << shownNames();
}

// Returns once the files are chosen, not when the import is done; the body waits for the editor or
// the cards itself.
void Driver::importFiles(const std::vector<std::filesystem::path>& files) {
    click(QStringLiteral("New Project"));
    chooseMenuEntry(QStringLiteral("Photos"));
    chooseFiles(files);
}

void Driver::startVideoExport(const QString& codecChip) {
    click(find(QStringLiteral("Export"), 60s));
    QWidget* card = findPanel(QStringLiteral("Export options"));
    // An empty chip name exports with the options as the card opens with them.
    if (!codecChip.isEmpty()) {
        QWidget* tabs = find(QStringLiteral("Export type"), card);
        // The tabs are one widget, so the choice is made by position: three quarters of a
        // 400-pixel width is x = 300, well inside the right half.
        click(tabs, QPoint(tabs->width() * 3 / 4, tabs->height() / 2));
        click(find(codecChip, card));
    }
    // The card's own Export, not the editor's one behind it.
    click(find(QStringLiteral("Export"), card));
}

QImage Driver::grab(QWidget* widget) {
    // The settling may replace the widget (a tile made anew): a null picture then.
    QPointer<QWidget> kept = widget;
    settle(50ms);
    if (!kept) return {};
    // Read from the window as last painted, as the screen shows it: the
    // widget's own grab would paint it afresh and hide a picture left stale.
    QWidget* top = kept->window();
    // The window is what gets grabbed, so the widget's corner is expressed in window coordinates
    // and its size cuts out just its part, along with anything painted over it.
    const QPoint at = kept->mapTo(top, QPoint(0, 0));
    const QPixmap shown = top->screen()->grabWindow(top->winId(), at.x(), at.y(), kept->width(), kept->height());
    // One fixed pixel format lets pictures from different grabs be compared channel by channel.
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

// Moves the focus to the main window, then to none, then back, waiting for each state to be seen
// before the next, so the program goes through a real change to inactive and to active again.
void Driver::leaveAndReturnToApp() {
    // The person is in the main window first: a closed dialog can leave no
    // window focused while the program still counts as active.
    QWindow* main = window().windowHandle();
    focusMovedTo(main);
    EXPECT_TRUE(waitUntil([main] { return QGuiApplication::focusWindow() == main; }, 5s));
    // The offscreen platform does not report the application's state, so Qt
    // derives it from the focus window: none is an inactive application.
    focusMovedTo(nullptr);
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 5s))
        << "the program stays active with no window focused";
    // Leaves the program time to do what it does on becoming inactive before it is active again.
    settle(200ms);
    focusMovedTo(main);
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5s))
        << "the program does not become active again";
}

void Driver::quit() {
    // The close is queued to run inside the event loop started below. Closing first would lose the
    // quit it leads to, since a quit asked for before the loop runs has no effect.
    QTimer::singleShot(0, &window(), [this] { window().close(); });
    QApplication::exec();
}

// Used in failure messages: the order is not stable and a name appears once for each visible
// widget that has it.
std::string Driver::shownNames() const {
    std::string names;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!reallyVisible(widget)) continue;
        const QString name = nameOf(widget);
        if (name.isEmpty()) continue;
        names += '"' + name.toStdString() + "\" ";
    }
    return names;
}

namespace {

// In a forked launch: the program as main() builds it, its window shown, then
// `body` until it returns.
void runProgramHere(const std::function<DesktopSettingsServices()>& desktop, const FileWrites& files,
                    std::vector<std::string> arguments,
                    const std::function<void(TintwellProgram&, Driver&)>& body,
                    projects_store::ConnectionSettings store = {}) {
    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "tintwell";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    configureApplication(app);
    // The stores are the launch's alone, as main() claims them; a stale claim of a killed launch is taken over.
    auto instance = ProgramInstance::claim(AppPaths::shared());
    if (!instance) {
        std::fprintf(stderr, "another launch holds the test home's stores\n");
        _exit(1);
    }
    // The program is made after the application and the Driver after the program, so they are
    // destroyed in the reverse order. Calling desktop() here makes the services in the child, once
    // QApplication exists.
    TintwellProgram program(app, std::move(instance), std::move(arguments), desktop(), files, std::move(store));
    // A fixed size keeps the layout, and with it the positions and grabs that bodies use, the same
    // from launch to launch.
    program.window().resize(1440, 900);
    program.window().show();
    Driver driver(program);
    body(program, driver);
}

void launchProgram(const std::function<DesktopSettingsServices()>& desktop, const FileWrites& files,
                   const std::function<void(Driver&)>& body, std::vector<std::string> arguments,
                   std::chrono::seconds timeout, projects_store::ConnectionSettings store = {}) {
    // Text still buffered at the fork would be copied into the child and printed by both
    // processes.
    std::fflush(stdout);
    std::fflush(stderr);
    // The child starts with a copy of the test's memory: the body can read what it captured, but
    // its changes do not reach the test.
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        runProgramHere(desktop, files, std::move(arguments), [&](TintwellProgram& program, Driver& driver) {
            body(driver);
            driver.settle(100ms);
            // What the window showed when the journey went wrong, for whoever reads the failure.
            if (::testing::Test::HasFailure()) {
                const auto shot = fs::temp_directory_path() / ("journey-failure-" + std::to_string(getpid()) + ".png");
                program.window().grab().save(QString::fromStdString(shot.string()));
                std::fprintf(stderr, "window at the failure: %s\n", shot.c_str());
            }
        }, std::move(store));
        std::fflush(stdout);
        std::fflush(stderr);
        // The child must not return into the test runner, which would carry on with the remaining
        // tests in a second process. _exit does not flush stdio, hence the flushes above.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can also watch the
    // deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Collects the killed child, so that no zombie process stays behind.
            waitpid(child, &status, 0);
            FAIL() << "the launch did not end within " << timeout.count() << " s";
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the program died with signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // Expectations that fail in the child are printed there but are unknown to this process; the
    // exit code carries them over as one failure.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the launch failed (its messages are above)";
}

} // namespace

// Runs the body, lets the program go on for `after`, then kills it without any chance to clean up,
// so that a later launch finds the stores as a crash would leave them.
void launchKilledAfter(const std::function<void(Driver&)>& body, std::chrono::milliseconds after) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        close(ready[0]);
        runProgramHere(DesktopSettingsServices::live, FileWrites::system(), {}, [&](TintwellProgram&, Driver& driver) {
            body(driver);
            // One byte tells the test the body is done and whether it held.
            const char verdict = ::testing::Test::HasFailure() ? '0' : '1';
            std::fflush(stdout);
            std::fflush(stderr);
            if (write(ready[1], &verdict, 1) != 1) _exit(1);
            // The program goes on as if the person had stopped there.
            for (;;) driver.settle(1s);
        });
        _exit(1);
    }
    // With the parent's writing end closed, a child that dies early leaves the pipe without a
    // writer: the poll wakes and the read gets 0 bytes instead of hanging.
    close(ready[1]);
    char verdict = 0;
    // The body may take long on a loaded machine; a launch that hangs ends with the pipe unread.
    pollfd waiting{ready[0], POLLIN, 0};
    // Waits at most 240 s, and counts as answered only when a byte was actually read.
    const bool answered = poll(&waiting, 1, 240'000) == 1 && read(ready[0], &verdict, 1) == 1;
    close(ready[0]);
    if (answered) std::this_thread::sleep_for(after);
    // The kill and the wait come before any assertion, because an assertion that returned early
    // would leave the child running.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(answered) << "the launch ended or hung before its body was done";
    EXPECT_EQ(verdict, '1') << "the launch's body failed (its messages are above)";
    // A program that ended by itself during the pause keeps its own exit status, even though the
    // signal was sent afterwards, so this tells the two apart.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the launch ended before it was killed";
}

void launch(const std::function<void(Driver&)>& body, std::vector<std::string> arguments, std::chrono::seconds timeout) {
    launchProgram(DesktopSettingsServices::live, FileWrites::system(), body, std::move(arguments), timeout);
}

void launchWithFileWrites(FileWrites files, const std::function<void(Driver&)>& body, std::chrono::seconds timeout) {
    launchProgram(DesktopSettingsServices::live, files, body, {}, timeout);
}

void launchWithStoreLimits(std::shared_ptr<StoreLimits> limits, const std::function<void(Driver&)>& body,
                           std::vector<std::string> arguments, std::chrono::seconds timeout) {
    // The body and the store's settings share one StoreLimits within the child, so a body that
    // sets diskFull changes it for the running program. The test's own object stays as it was.
    launchProgram(DesktopSettingsServices::live, FileWrites::system(), body, std::move(arguments), timeout,
                  projects_store::ConnectionSettings{std::move(limits)});
}

void launchWithDesktop(DesktopSettingsServices desktop, const std::function<void(Driver&)>& body,
                       std::chrono::seconds timeout) {
    // The reference stays valid because launchProgram returns only after the child has ended.
    launchProgram([&desktop] { return desktop; }, FileWrites::system(), body, {}, timeout);
}

fs::path writeClipInVideos(const test::TestHome& home, const test::ClipSpec& recipe, const std::string& name) {
    const fs::path videos = home.paths().videos();
    fs::create_directories(videos);
    const fs::path clip = videos / name;
    const auto written = test::writeClip(clip, recipe);
    EXPECT_TRUE(written.has_value()) << clip;
    // An empty path tells the caller that no clip was written; the failure is already recorded.
    return written ? clip : fs::path();
}

// The clip must be the only file in its folder, subfolders included, since the export is
// recognised as the other one of exactly two files.
fs::path exportClipOnce(const fs::path& clip, const QString& codecChip) {
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        driver.startVideoExport(codecChip);
        ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 120s))
            << driver.shownNames();
        driver.settle(1s);
    });
    const auto movies = filesIn(clip.parent_path());
    EXPECT_EQ(movies.size(), 2u) << "the clip and one export";
    if (movies.size() != 2) return {};
    return movies[0] == clip ? movies[1] : movies[0];
}

// Paints a gradient with red rising and blue falling from left to right, and green rising
// downwards, so a test can tell the sides apart. At the top of a photo 900 wide, x = 0 is (40, 60,
// 200) and x = 450 is (120, 60, 140).
void writePhoto(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(40 + 160 * x / width, 60 + 140 * y / height, 200 - 120 * x / width);
    }
    // The format follows the file's extension. As a JPEG the colours are slightly altered, so
    // comparisons need some tolerance.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), nullptr, 92)) << file;
}

// Searches subfolders too and lists regular files only. A missing folder gives an empty list,
// because the error code form does not throw.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) found.push_back(entry.path());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::ranges::sort(found);
    return found;
}

// Looks at labels only, for a part of their text, at this moment; wrap it in waitUntil for a
// message still to come.
bool showsText(const QString& part) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->isVisible() && label->text().contains(part)) return true;
    }
    return false;
}

// The box is in fractions of the picture, so it holds at any size: (0.3, 0.45, 0.05, 0.1) on 1000
// by 500 covers 50 by 50 pixels from (300, 225). Each side is at least one pixel.
QColor meanColor(const QImage& image, QRectF box) {
    const QRect area(static_cast<int>(box.x() * image.width()), static_cast<int>(box.y() * image.height()),
                     std::max(1, static_cast<int>(box.width() * image.width())),
                     std::max(1, static_cast<int>(box.height() * image.height())));
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    // An empty picture, or a box wholly beyond its right or bottom edge, gives an invalid colour
    // instead of a division by zero.
    if (n == 0) return {};
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

// The mean difference per colour channel, from 0 for equal pictures to 255. Pictures of unequal
// size and null ones count as wholly different.
double difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 255;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Three channels per pixel: if only red differs, by 30 everywhere, the result is 10.
    return total / (3.0 * a.width() * a.height());
}

} // namespace tw::journey
