#pragma once

#include <QApplication>

namespace tw::test {

// The one application of the test binary, made on first use (the sink's
// thread and the clipboard need one).
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "tests_app_di";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace tw::test
