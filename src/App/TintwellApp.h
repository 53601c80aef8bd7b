#pragma once

#include <QMainWindow>

namespace tw {

// The program's top-level window, titled with the product name; the root view
// is its content for the whole run.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

// Runs the application: the one root store of the run, the launch services,
// the main window with the root view, then the event loop. Returns the process
// exit code.
int runTintwellApp(int argc, char** argv);

} // namespace tw
