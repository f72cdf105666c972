#pragma once
// Tests that only need a project press OK in the new project window as a user
// would who takes what it offers. A test of the window itself turns this off.

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace mivora_test {

inline bool& NewProjectAutoOk()
{
    static bool s_bOn = true;
    return s_bOn;
}

class NewProjectAutoOkFilter : public QObject {
public:
    explicit NewProjectAutoOkFilter(QObject* pParent) : QObject(pParent) {}
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && NewProjectAutoOk() && pObject->isWidgetType() &&
            pObject->objectName() == QLatin1String("CQVNS_MivoNewProjectWindowController")) {
            QWidget* window = static_cast<QWidget*>(pObject);
            QTimer::singleShot(0, window, [window] {
                if (auto* ok = window->findChild<QPushButton*>("bOk"))
                    ok->click();
            });
        }
        return false;
    }
};

inline void InstallNewProjectAutoOk()
{
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(new NewProjectAutoOkFilter(app));
}

// Once per program, in whichever application the program makes.
inline const bool g_bNewProjectAutoOkRegistered = (qAddPreRoutine(&InstallNewProjectAutoOk), true);

} // namespace mivora_test
