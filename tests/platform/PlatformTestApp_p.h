#pragma once
// One offscreen Qt application shared by the platform tests.

#include <QApplication>

#include <cstdlib>

inline QApplication* QV_PlatformTestApp()
{
    static QApplication* s_pApp = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "platform_test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return s_pApp;
}
