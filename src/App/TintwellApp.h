#pragma once

#include <QMainWindow>

namespace tw {

// The program's top-level window. The flows it hosts arrive with the app shell;
// until then it is an empty window titled with the product name.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

// Runs the application: makes the main window, shows it and enters the event loop.
// Returns the process exit code.
int runTintwellApp(int argc, char** argv);

} // namespace tw
