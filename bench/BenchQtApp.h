#pragma once
// The offscreen application of a benchmark program that shows windows, with the
// shipped resources and texts; made once, on first use.

#include <QApplication>

#include <cstdlib>

#include "toolkit/core/QV_Resources.h"

inline QApplication* BenchQtApp(const char* resources)
{
    static QApplication* s_pApp = [resources] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("MIVORA_RESOURCES", resources, 0);
        static int argc = 1;
        static char name[] = "mivora_bench";
        static char* argv[] = {name, nullptr};
        auto* app = new QApplication(argc, argv);
        QV_LoadDefaultStringBundle();
        return app;
    }();
    return s_pApp;
}
