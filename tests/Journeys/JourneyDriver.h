#pragma once

#include <QAccessible>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"
#include "Platform/Foundation/FileWrites.h"
#include "Platform/ModelStore/ModelConfiguration.h"

namespace tw {
class TintwellProgram;
}

namespace tw::test {
class TestHome;
struct ClipSpec;
} // namespace tw::test

namespace tw::journey {

using namespace std::chrono_literals;

// Drives one launch of the program through its widgets, as a person would:
// widgets are found by their accessible names (a button's is its text), and
// only mouse and key events reach them.
class Driver {
public:
    explicit Driver(TintwellProgram& program) : program_(program) {}

    TintwellProgram& program() { return program_; }
    QWidget& window();

    // Runs the event loop until `done` holds or `timeout` passes; false then.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s);
    // Lets the program run for a while (renders, animations) without waiting on anything.
    void settle(std::chrono::milliseconds time = 300ms);

    // The visible widget with this accessible name, once one appears; fails the test otherwise.
    QWidget* find(const QString& name, std::chrono::milliseconds timeout = 20s);
    // The same, among the widgets inside `within` only (a card's own button among equally named ones).
    QWidget* find(const QString& name, QWidget* within, std::chrono::milliseconds timeout = 20s);
    // The largest outermost visible widget with this name, once one appears: a card or panel named
    // as its title, not the title's label inside it nor the button that opens it.
    QWidget* findPanel(const QString& name, std::chrono::milliseconds timeout = 20s);
    // The visible widget with this name whose accessible role is `role`: a slider
    // named as the row button that shows it, told apart from the button.
    QWidget* findControl(const QString& name, QAccessible::Role role, QWidget* within = nullptr,
                         std::chrono::milliseconds timeout = 20s);
    // The visible widget with this name now, or null.
    QWidget* visible(const QString& name) const;
    bool isShown(const QString& name) const { return visible(name) != nullptr; }
    // All visible widgets with this name, window by window, each in the order of its widget tree
    // (a later sibling after an earlier one, so the newest of equals comes last).
    std::vector<QWidget*> allVisible(const QString& name, QWidget* within = nullptr) const;

    // The names of the projects screen's cards, a project's ("date, size") or a
    // batch's ("name, count"), in reading order: row by row, left to right.
    std::vector<QString> projectCards() const;

    void click(const QString& name);
    void click(QWidget* widget, QPoint at = QPoint(-1, -1));
    // A click at a point of the main window, taken by whichever widget lies on top there.
    void clickThroughWindow(QPoint inWindow);
    // A right click, which opens a widget's context menu.
    void rightClick(QWidget* widget, QPoint at = QPoint(-1, -1));
    void press(QWidget* widget, QPoint at = QPoint(-1, -1));
    void release(QWidget* widget, QPoint at = QPoint(-1, -1));
    // A press and its release at a point of the main window, as the window
    // system delivers them: the press to whichever widget lies on top there,
    // the release to the widget that took the press.
    void pressThroughWindow(QPoint inWindow);
    // The pointer moved with the button held since the press, to whichever widget took the press.
    void moveThroughWindow(QPoint inWindow);
    void releaseThroughWindow(QPoint inWindow);
    // Two clicks in quick succession, as the window system delivers them.
    void doubleClickThroughWindow(QPoint inWindow);
    void drag(QWidget* widget, QPoint from, QPoint to, int steps = 8);
    // A drag between points of the main window, delivered as the window system
    // does: the press to whichever widget lies on top at `from`, the moves and
    // the release to the one that took it.
    void dragThroughWindow(QPoint from, QPoint to, int steps = 8);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(QWidget* widget, const QString& text);

    // Clicks the element a painted control draws under this name (a segment, a
    // handle), where the control tells assistive technology it is.
    void clickPart(QWidget* control, const QString& part);
    // Clicks a button whose menu opens modally (a tool button's instant pop-up)
    // and picks the entry with this text once the menu shows.
    void chooseFromMenuOf(QWidget* button, const QString& entry);

    // Clicks the entry with this text in the open pop-up menu.
    void chooseMenuEntry(const QString& text);
    // Whether the open pop-up menu offers an entry with this text (waits a little for the menu).
    bool menuOffers(const QString& text);
    // Answers the open file dialog with these files.
    void chooseFiles(const std::vector<std::filesystem::path>& files);

    // Clicks through the first launch's screens (onboarding, photo access) up to the projects screen.
    void reachProjects();

    // From the projects screen: "New Project", "Photos" and these files picked at once.
    void importFiles(const std::vector<std::filesystem::path>& files);
    // From the video editor: the export options card, the pro tab's codec chip
    // (empty: the standard export) and the card's own Export pressed.
    void startVideoExport(const QString& codecChip = {});

    QImage grab(QWidget* widget);

    // Stands in for the user switching to another program and back: focus
    // leaves the program's windows, so it is no longer the active application,
    // and returns to the main window, which makes it active again.
    void leaveAndReturnToApp();

    // Closes the window and ends the event loop, as the user quitting does.
    void quit();

    // Names of the visible widgets, for a failure's message.
    std::string shownNames() const;

private:
    TintwellProgram& program_;
};

// One launch of the program in a process of its own, made exactly as main()
// makes it, over the TINTWELL_HOME the test set up; the test fails if the body
// fails or the launch does not end within `timeout`. A relaunch is a second call.
void launch(const std::function<void(Driver&)>& body, std::vector<std::string> arguments = {},
            std::chrono::seconds timeout = std::chrono::seconds(240));
// One launch that is killed: once `body` returns, the program keeps running
// (renders, stores, timers) until the test sends its process SIGKILL `after`
// later, from outside, as a crash or a power cut ends it. The test fails if the
// body fails or the process ends any other way.
void launchKilledAfter(const std::function<void(Driver&)>& body, std::chrono::milliseconds after);
// The same with the desktop services the program is given in place of the live
// ones, so a journey sees what reached the clipboard and the URL handlers.
void launchWithDesktop(DesktopSettingsServices desktop, const std::function<void(Driver&)>& body,
                       std::chrono::seconds timeout = std::chrono::seconds(240));

// The same with the writes an import's copy and an export's movie go through,
// so a journey can fill the disk or refuse a folder as the system would.
void launchWithFileWrites(FileWrites files, const std::function<void(Driver&)>& body,
                          std::chrono::seconds timeout = std::chrono::seconds(240));
// The same with limits on the projects store's connections, which the body
// changes as it goes: a disk that fills under the store and gains room again.
// The launch is given `arguments` as its command line, and the limits as they
// stand when it starts.
void launchWithStoreLimits(std::shared_ptr<StoreLimits> limits, const std::function<void(Driver&)>& body,
                           std::vector<std::string> arguments = {},
                           std::chrono::seconds timeout = std::chrono::seconds(240));

// A clip made to `recipe`, written under `name` in the test home's Videos
// folder, where a person's clips are; an empty path when it could not be written.
std::filesystem::path writeClipInVideos(const test::TestHome& home, const test::ClipSpec& recipe, const std::string& name);

// One launch that imports `clip` from its folder, exports it once (the pro
// export with `codecChip`, or the standard one) and waits for the end; the
// movie it wrote beside the clip, or an empty path after a failure.
std::filesystem::path exportClipOnce(const std::filesystem::path& clip, const QString& codecChip = {});

// A photo of a smooth colour chart, as a camera would leave it in Pictures.
void writePhoto(const std::filesystem::path& file, int width = 1200, int height = 800);

// Every file below a folder, in name order.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);
// Whether a visible label shows this text.
bool showsText(const QString& part);

// Mean colour of a widget's picture in a box given in fractions of its size.
QColor meanColor(const QImage& image, QRectF box = QRectF(0, 0, 1, 1));
// Mean absolute difference of two equal-sized pictures, 0–255.
double difference(const QImage& a, const QImage& b);

} // namespace tw::journey
