#pragma once

#include <QApplication>

namespace tw::test {

// One application object for the whole test program, made on first use and
// kept until the process ends (widgets of any test may outlive a test case).
inline void kitApplication() {
    static int argc = 1;
    static char name[] = "tests_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace tw::test
