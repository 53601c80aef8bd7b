#pragma once

#include "App/AppDelegate.h"
#include "App/OpenedFilesHandOver.h"
#include "App/Root/AppReducer.h"
#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"
#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Architecture/Store.h"
#include "Platform/Foundation/FileWrites.h"
#include "Platform/Desktop/NotificationDeliveryTimer.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;

namespace tw {

class OpenedFilesInFlight;
class OpenedFilesQueue;
class ProgramInstance;
class RootView;

// The program's top-level window, titled with the product name; the root view
// is its content for the whole run.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

// One run of the program, composed in one place: the process-wide services,
// the one root store, the launch services and the main window with the root
// view. `main()` makes one over its application and runs the event loop; the
// journey tests make one the same way and drive its window.
class TintwellProgram {
public:
    using RootStore = Store<AppReducer::State, AppReducer::Action>;

    // `instance` is the claim on the stores (ProgramInstance::claim), held for
    // the whole run, through which a second launch hands over what it was asked
    // to open; `arguments` are the command line after the program's name;
    // `desktop` is what the settings rows reach the desktop through (the
    // clipboard, notices, the handlers of pages and mail):
    // DesktopSettingsServices::live() in main(); `files` is how an import's copy
    // and an export's movie are written: FileWrites::system() in main();
    // `store` is how every connection to the projects store is set up
    // (SQLite's own limits in main()).
    TintwellProgram(QApplication& app, std::unique_ptr<ProgramInstance> instance, std::vector<std::string> arguments,
                    DesktopSettingsServices desktop, FileWrites files, projects_store::ConnectionSettings store = {});
    ~TintwellProgram();
    TintwellProgram(const TintwellProgram&) = delete;
    TintwellProgram& operator=(const TintwellProgram&) = delete;

    MainWindow& window() { return *window_; }
    RootView& rootView() { return *rootView_; }
    RootStore& rootStore() { return root_; }

private:
    // The heap's policy, crash reports, the stores' main queue and the documents
    // folder, set up before anything can allocate a frame, report, send or save.
    struct ProcessServices {
        ProcessServices(QApplication& app, projects_store::ConnectionSettings store);
    };

    // Edits the last try at quitting could not store either: the person is
    // told before the program closes. Made before the root store and gone
    // after it, once every write the run asked for has ended.
    struct UnsavedEditsAtQuit {
        UnsavedEditsAtQuit() = default;
        ~UnsavedEditsAtQuit();
        UnsavedEditsAtQuit(const UnsavedEditsAtQuit&) = delete;
        UnsavedEditsAtQuit& operator=(const UnsavedEditsAtQuit&) = delete;
    };

    // Links go to the root view as the desktop handed them over; files join the
    // pending imports, and the import link follows so the root's drain takes them.
    void open(const std::vector<std::string>& arguments);
    // A file that cannot be imported, named in the projects screen's next import alert.
    void reportImportFailure(const OpenedFilesHandOver::Failure& failure);

    // Released last, once everything the run stored is written.
    std::unique_ptr<ProgramInstance> instance_;
    ProcessServices services_;
    UnsavedEditsAtQuit unsavedEditsAtQuit_;
    // The opened files still being queued, which the root's drain waits for.
    std::shared_ptr<OpenedFilesInFlight> openedFilesInFlight_;
    // The root store is made after the application and goes before it, so no
    // effect outlives the event loop its actions go to.
    RootStore root_;
    // The link that asks the root to take up what was handed over; none without a bundle identifier.
    std::optional<std::string> importURL_;
    // Hands opened files to the pending imports; joined before the root store goes.
    std::unique_ptr<OpenedFilesQueue> openedFiles_;
    AppDelegate delegate_;
    std::unique_ptr<NotificationDeliveryTimer> notifications_;
    std::unique_ptr<MainWindow> window_;
    RootView* rootView_ = nullptr;
};

// The application-wide look and name the program runs with; once per process,
// before a program is made.
void configureApplication(QApplication& app);

} // namespace tw
