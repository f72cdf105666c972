#include "platform/QV_Application.h"

#include <QApplication>
#include <QMainWindow>

int QV_RunApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Mivora");
    QApplication::setOrganizationName("Mivora");

    // Until the workspace exists the program shows its empty main window.
    QMainWindow window;
    window.setWindowTitle("Mivora");
    window.resize(900, 700);
    window.show();
    return app.exec();
}
