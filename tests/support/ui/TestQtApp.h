#pragma once
// One offscreen Qt application per test program, for the tests that make widgets.

#include <QApplication>

#include <cstdlib>

#include "tests/support/ui/NewProjectAutoOk.h"

inline QApplication* QV_TestQtApp()
{
    static QApplication* s_pApp = [] {
        // Made already by another test of the same program.
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existing;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "mivora_test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return s_pApp;
}
