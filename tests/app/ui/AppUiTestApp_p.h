#pragma once
// The one offscreen application object of the user-interface tests of this
// folder; every test that needs widgets asks for it here, so none makes a second.

#include <QApplication>

#include <cstdlib>

inline QApplication* AppUiTestApp()
{
    static QApplication* s_pApp = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "app_ui_test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return s_pApp;
}
